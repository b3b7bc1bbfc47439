"""The data of bench/icalendar_peers.sh, the same events for us and the peers.
  icalendar_data.py events DIR   DIR/events.ics: 10,000 events of the four
      years an import fills from today (9,000 single ones, a third of them
      all day, and 1,000 repeating: weekly, monthly by day and by weekday,
      counted or until a date), in Europe/Berlin; DIR/events.rem the same
      for remind
  icalendar_data.py notes DIR    DIR/QELCLDR.SKD of 160,000 notes (its
      export is the file of the notes' import) and DIR/notes.rem the same
      notes for remind"""

import datetime
import random
import sys

MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
ZONE = [
    "BEGIN:VTIMEZONE", "TZID:Europe/Berlin",
    "BEGIN:DAYLIGHT", "TZOFFSETFROM:+0100", "TZOFFSETTO:+0200", "TZNAME:CEST", "DTSTART:19700329T020000",
    "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3", "END:DAYLIGHT",
    "BEGIN:STANDARD", "TZOFFSETFROM:+0200", "TZOFFSETTO:+0100", "TZNAME:CET", "DTSTART:19701025T030000",
    "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10", "END:STANDARD", "END:VTIMEZONE",
]


def events(folder):
    random.seed(7)
    year = datetime.date.today().year
    ics = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//QEL desktop//bench//EN"] + ZONE
    rem = []
    for i in range(10000):
        y, m, d = random.randint(year - 1, year + 2), random.randint(1, 12), random.randint(1, 28)
        h, mi = random.randint(7, 20), random.choice([0, 15, 30, 45])
        day, when = f"{y:04d}{m:02d}{d:02d}", f"{h:02d}{mi:02d}00"
        title = f"Event {i} of the benchmark"
        ics += ["BEGIN:VEVENT", f"UID:bench-{i}@example.org", "DTSTAMP:20260101T000000Z", f"SUMMARY:{title}"]
        remind_day = f"REM {d} {MONTHS[m - 1]} {y}"
        if i % 10 == 0:
            kind = (i // 10) % 4
            # The first date one of the rule's own (calcurse refuses others):
            # a Monday for MO,WE, the second Tuesday for 2TU.
            if kind == 2:
                start = datetime.date(y, m, d) + datetime.timedelta(days=-datetime.date(y, m, d).weekday())
                y, m, d = start.year, start.month, start.day
            elif kind == 3:
                first = datetime.date(y, m, 1)
                d = 1 + (1 - first.weekday()) % 7 + 7
            day = f"{y:04d}{m:02d}{d:02d}"
            remind_day = f"REM {d} {MONTHS[m - 1]} {y}"
            count = random.randint(10, 60)
            rules = [f"FREQ=WEEKLY;INTERVAL=2;COUNT={count}", f"FREQ=MONTHLY;BYMONTHDAY={d};COUNT=12",
                     f"FREQ=WEEKLY;BYDAY=MO,WE;UNTIL={y + 1}{m:02d}{d:02d}T000000Z", "FREQ=MONTHLY;BYDAY=2TU;COUNT=12"]
            ics += [f"DTSTART;TZID=Europe/Berlin:{day}T{when}", f"DTEND;TZID=Europe/Berlin:{day}T{h + 1:02d}{mi:02d}00",
                    f"RRULE:{rules[kind]}"]
            rem.append(f"{remind_day} *14 AT {h:02d}:{mi:02d} DURATION 1:00 MSG {title}")
        elif i % 3 == 0:
            ics.append(f"DTSTART;VALUE=DATE:{day}")
            rem.append(f"{remind_day} MSG {title}")
        else:
            ics += [f"DTSTART;TZID=Europe/Berlin:{day}T{when}", f"DTEND;TZID=Europe/Berlin:{day}T{h + 1:02d}{mi:02d}00",
                    "LOCATION:Room 4"]
            rem.append(f"{remind_day} AT {h:02d}:{mi:02d} DURATION 1:00 MSG {title}")
        ics.append("END:VEVENT")
    ics.append("END:VCALENDAR")
    open(f"{folder}/events.ics", "w").write("\r\n".join(ics) + "\r\n")
    open(f"{folder}/events.rem", "w").write("\n".join(rem) + "\n")


def notes(folder):
    lines = [f"Note {i}: call the plumber about the boiler" for i in range(160000)]
    open(f"{folder}/QELCLDR.SKD", "wb").write(("\r\n".join(lines) + "\r\n<*>\r\n").encode())
    open(f"{folder}/notes.rem", "w").write("".join(f"REM MSG {line}\n" for line in lines))


{"events": events, "notes": notes}[sys.argv[1]](sys.argv[2])
