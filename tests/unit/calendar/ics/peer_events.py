"""The events and to-dos of an iCalendar file as Python's icalendar reads
them, each repeating event expanded by dateutil (RRULE, RDATE, EXDATE and
overrides by RECURRENCE-ID), one line for each day an event covers between
FIRST and LAST:  EVENT|YYYY-MM-DD|HH:MM|SUMMARY|LOCATION  (the time on the
day it starts only) and  TODO|SUMMARY.  Times are made local by TZ.
Usage: peer_events.py FILE FIRST LAST"""

import datetime
import sys

import icalendar
from dateutil import rrule, tz

LOCAL = tz.gettz()


def local(value):
    """A date as it stands; a time in the local zone (a floating one as written)."""
    if not isinstance(value, datetime.datetime):
        return value
    if value.tzinfo is None:
        return value
    return value.astimezone(LOCAL).replace(tzinfo=None)


def key(value):
    """An occurrence's moment, for matching EXDATEs and overrides."""
    if isinstance(value, datetime.datetime) and value.tzinfo is not None:
        return value.astimezone(datetime.timezone.utc).replace(tzinfo=None)
    return value


def times(component, name):
    found = component.get(name)
    if found is None:
        return []
    values = found if isinstance(found, list) else [found]
    return [dt for v in values for dt in (d.dt for d in v.dts)]


def wall(value, zone):
    """A moment as the wall time of the event's zone, naive; a date at midnight."""
    if not isinstance(value, datetime.datetime):
        return datetime.datetime.combine(value, datetime.time())
    if value.tzinfo is None or zone is None:
        return value.replace(tzinfo=None)
    return value.astimezone(zone).replace(tzinfo=None)


def placed(value, zone):
    """A wall time of the zone as an aware moment (pytz zones want localize)."""
    if zone is None:
        return value
    return zone.localize(value) if hasattr(zone, "localize") else value.replace(tzinfo=zone)


def occurrences(event, last):
    """Expanded on the wall clock of the event's zone, as RFC 5545 says."""
    start = event["DTSTART"].dt
    if "RRULE" not in event:
        return [start] + times(event, "RDATE")
    timed = isinstance(start, datetime.datetime)
    zone = start.tzinfo if timed else None
    anchor = wall(start, zone)
    rule = event["RRULE"]
    if "UNTIL" in rule:
        rule = icalendar.vRecur(rule)
        rule["UNTIL"] = [wall(u, zone) for u in rule["UNTIL"]]
    series = rrule.rruleset()
    series.rrule(rrule.rrulestr(rule.to_ical().decode(), dtstart=anchor, ignoretz=True))
    for extra in times(event, "RDATE"):
        series.rdate(wall(extra, zone))
    for gone in times(event, "EXDATE"):
        series.exdate(wall(gone, zone))
    made = series.between(anchor - datetime.timedelta(days=1), datetime.datetime.combine(last, datetime.time.max),
                          inc=True)
    return [placed(m, zone) for m in made] if timed else [m.date() for m in made]


def text(component, name):
    """A TEXT value on one line: a line break as the two characters \\n
    (icalendar reads an escaped backslash before an n as one)."""
    return str(component.get(name, "")).replace("\n", "\\n")


def days(event, start, first, last):
    summary = text(event, "SUMMARY")
    location = text(event, "LOCATION")
    begin = local(start)
    if "DTEND" in event:
        length = event["DTEND"].dt - event["DTSTART"].dt
    elif "DURATION" in event:
        length = event["DURATION"].dt
    else:
        length = datetime.timedelta(days=1) if not isinstance(start, datetime.datetime) else datetime.timedelta()
    end = local(start + length)
    timed = isinstance(begin, datetime.datetime)
    day = begin.date() if timed else begin
    last_day = end.date() if timed else end - datetime.timedelta(days=1)
    if timed and end == datetime.datetime.combine(end.date(), datetime.time()) and end > begin:
        last_day -= datetime.timedelta(days=1)
    while day <= max(last_day, begin.date() if timed else begin):
        if first <= day <= last:
            time = begin.strftime("%H:%M") if timed and day == begin.date() else ""
            print(f"EVENT|{day.isoformat()}|{time}|{summary}|{location}")
        day += datetime.timedelta(days=1)


def main():
    calendar = icalendar.Calendar.from_ical(open(sys.argv[1], "rb").read())
    first = datetime.date.fromisoformat(sys.argv[2])
    last = datetime.date.fromisoformat(sys.argv[3])
    overrides = {}
    for event in calendar.walk("VEVENT"):
        if "RECURRENCE-ID" in event:
            overrides[(str(event["UID"]), key(event["RECURRENCE-ID"].dt))] = event
    for event in calendar.walk("VEVENT"):
        if "RECURRENCE-ID" in event:
            continue
        for start in occurrences(event, last):
            replaced = overrides.get((str(event["UID"]), key(start)))
            if replaced is not None:
                days(replaced, replaced["DTSTART"].dt, first, last)
            else:
                days(event, start, first, last)
    for todo in calendar.walk("VTODO"):
        print(f"TODO|{text(todo, 'SUMMARY')}")


main()
