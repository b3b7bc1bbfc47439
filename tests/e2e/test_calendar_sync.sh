#!/usr/bin/env bash
# `qelcldr --sync` against a real server: Radicale, and vdirsyncer keeping
# our vdir and a second one, the user's phone, in step with it. Each change
# is made on one side, carried through the server, and looked for on the
# other; khal reads our vdir.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/sync_lib.sh"
. "$(dirname "$0")/calendar_lib.sh"
TODAY=2026-12-21T10:00:00
# Local time is the zone of the phone's events.
export TZ=Europe/Berlin
start_caldav

# phone_event NAME UID START SUMMARY [RRULE]: an event made on the phone.
phone_event() {
  {
    printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\n'
    printf 'UID:%s\r\nDTSTAMP:20261220T090000Z\r\nDTSTART%s\r\nSUMMARY:%s\r\n' "$2" "$3" "$4"
    [ -n "${5:-}" ] && printf 'RRULE:%s\r\n' "$5"
    printf 'END:VEVENT\r\nEND:VCALENDAR\r\n'
  } >"$PHONE/$1.ics"
}
# phone_edit OLD NEW: the phone renames the event whose summary is OLD.
phone_edit() {
  local file
  file=$(item_of "$PHONE" "$1")
  [ -n "$file" ] && sed -i "s/^SUMMARY:$1\r\?\$/SUMMARY:$2\r/" "$file"
}
phone_delete() {
  local file
  file=$(item_of "$PHONE" "$1")
  [ -n "$file" ] && rm "$file"
}
here_edit() { sed -i "s/^$1\r\$/$2\r/" "$CAL/QELCLDR.SKD"; }
here_delete() { sed -i "/^$1\r\$/d" "$CAL/QELCLDR.SKD"; }
count_of() { grep -cxF -- "$2" <(if [ "$1" = here ]; then schedule; else summaries "$PHONE"; fi); }

put_skd "$CAL/QELCLDR.SKD" '*Buy milk' '05JAN27  Dentist' '25DEC    Christmas' '21DEC26  10:00 Staff meeting' '<*>'

check "the first sync makes an item of every line" qsync
check "  and they reach the phone" eval 'to_phone && [ "$(summaries "$PHONE" | paste -sd/)" = "*Buy milk/Christmas/Dentist/Staff meeting" ]'
check "  a note as a to-do, a yearly line as a yearly event" \
  eval 'grep -q "^BEGIN:VTODO" "$(item_of "$PHONE" "\*Buy milk")" && grep -q "^RRULE:FREQ=YEARLY" "$(item_of "$PHONE" Christmas)"'
check "a second sync changes nothing" eval 'before=$(cat "$CAL/QELCLDR.SKD" "$OURS"/*.ics | md5sum); qsync && [ "$(cat "$CAL/QELCLDR.SKD" "$OURS"/*.ics | md5sum)" = "$before" ]'

# Added on either side.
printf '%s\r\n' '06JAN27  Haircut' >>"$CAL/QELCLDR.SKD"
check "added here: on the phone after the sync" eval 'qsync && to_phone && phone_has Haircut'
phone_event lunch lunch-1 ';VALUE=DATE:20270107' 'Lunch with Anna'
check "added on the phone: a line here" eval 'from_phone && qsync && here_has "07JAN27  Lunch with Anna"'

# Edited either way.
here_edit '05JAN27  Dentist' '05JAN27  Dentist Dr. Weiss'
check "edited here: edited on the phone" eval 'qsync && to_phone && phone_has "Dentist Dr. Weiss" && ! phone_has Dentist'
phone_edit 'Lunch with Anna' 'Lunch with Anna and Ben'
check "edited on the phone: edited here" \
  eval 'from_phone && qsync && here_has "07JAN27  Lunch with Anna and Ben" && ! here_has "07JAN27  Lunch with Anna"'

# Deleted either way.
here_delete '06JAN27  Haircut'
check "deleted here: gone from the phone" eval 'qsync && to_phone && ! phone_has Haircut'
phone_delete 'Staff meeting'
check "deleted on the phone: gone here" eval 'from_phone && qsync && ! here_has "21DEC26  10:00 Staff meeting"'

# Both sides edit the same entry: both versions stay, and the sync says so.
phone_edit 'Dentist Dr. Weiss' 'Dentist moved to 11:00'
here_edit '05JAN27  Dentist Dr. Weiss' '05JAN27  Dentist, bring the X-rays'
from_phone
check "both edited: both kept here" \
  eval 'qsync && here_has "05JAN27  Dentist moved to 11:00" && here_has "05JAN27  Dentist, bring the X-rays"'
check "  the sync says so" grep -q "changed on both sides" "$TMP/sync.err"
check "  both on the phone" \
  eval 'to_phone && phone_has "Dentist moved to 11:00" && phone_has "Dentist, bring the X-rays" && ! phone_has "Dentist Dr. Weiss"'
check "  and a further sync changes nothing" \
  eval 'qsync && to_phone && [ "$(count_of here "05JAN27  Dentist moved to 11:00")" = 1 ] && [ "$(count_of phone "Dentist moved to 11:00")" = 1 ]'

# A weekly event made on the phone, in the phone's zone: a line on each
# week's date here, in local time.
{
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\n'
  printf 'BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n'
  printf 'BEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n'
  printf 'TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n'
  printf 'BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n'
  printf 'TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n'
  printf 'BEGIN:VEVENT\r\nUID:choir-1\r\nDTSTAMP:20261220T090000Z\r\n'
  printf 'DTSTART;TZID=Europe/Berlin:20270105T170000\r\nDTEND;TZID=Europe/Berlin:20270105T183000\r\n'
  printf 'RRULE:FREQ=WEEKLY;BYDAY=TU;UNTIL=20270330T160000Z\r\nSUMMARY:Choir\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n'
} >"$PHONE/choir.ics"
tuesdays() { for day in 05JAN 12JAN 19JAN 26JAN 02FEB 09FEB 16FEB 23FEB 02MAR 09MAR 16MAR 23MAR 30MAR; do echo "${day}27  17:00-18:30 Choir"; done; }
check "a weekly event from the phone: a line on each week's date here" \
  eval 'from_phone && qsync && [ "$(schedule | grep "Choir" | sort)" = "$(tuesdays | sort)" ]'
here_delete '19JAN27  17:00-18:30 Choir'
here_edit '26JAN27  17:00-18:30 Choir' '26JAN27  18:00-19:30 Choir in the church'
choir() { tr -d '\r' <"$(item_of "$PHONE" Choir)" | sed -e ':a' -e '$!N; s/\n[ \t]//; ta' -e 'P; D'; }
check "  one deleted here: an EXDATE of the series on the phone" \
  eval 'qsync && to_phone && choir | grep -qx "EXDATE;TZID=Europe/Berlin:20270119T170000"'
check "  one edited here: an override of that occurrence" \
  eval 'choir | grep -qx "RECURRENCE-ID;TZID=Europe/Berlin:20270126T170000" && choir | grep -qx "SUMMARY:Choir in the church"'
check "  still one item on the phone, never a copy of the series" \
  eval '[ "$(grep -l "^UID:choir-1" "$PHONE"/*.ics | wc -l)" = 1 ] && [ "$(count_of phone Choir)" = 1 ]'
check "  and a further sync brings neither back" \
  eval 'qsync && ! here_has "19JAN27  17:00-18:30 Choir" && ! here_has "26JAN27  17:00-18:30 Choir" &&
        [ "$(count_of here "26JAN27  18:00-19:30 Choir in the church")" = 1 ] && [ "$(schedule | grep -c Choir)" = 12 ]'

# khal reads our vdir.
mkdir -p "$TMP/khal"
cat >"$TMP/khal/config" <<EOF
[calendars]
[[ours]]
path = $OURS
[locale]
timeformat = %H:%M
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
[sqlite]
path = $TMP/khal/khal.db
EOF
khal_lists() { khal -c "$TMP/khal/config" list 2027-01-05 2027-01-08 2>"$TMP/khal.err"; }
check "khal lists our events" eval 'khal_lists | grep -q "Dentist, bring the X-rays" && khal_lists | grep -q "Lunch with Anna and Ben"'
khal_on() { khal -c "$TMP/khal/config" list "$1" "$1" 2>>"$TMP/khal.err"; }
check "  the weekly event without the occurrence deleted here, with the one edited" \
  eval 'khal_on 2027-01-12 | grep -q Choir && ! khal_on 2027-01-19 | grep -q Choir &&
        khal_on 2027-01-26 | grep -q "Choir in the church"'

# A sync that cannot go on leaves the schedule as it was.
before=$(md5sum <"$CAL/QELCLDR.SKD")
check "a vdir that is not there: refused" eval '(cd "$CAL" && ! "$QEL_BIN_DIR/qelcldr" --sync "$TMP/none" 2>"$TMP/none.err")'
check "  said, the schedule as it was" eval 'grep -qx "qelcldr: $TMP/none: No such file or directory" "$TMP/none.err" && [ "$(md5sum <"$CAL/QELCLDR.SKD")" = "$before" ]'

# A series without end fills the import's years from today: when the year
# turns, the next sync reads it again for the year that has come into them.
phone_event rent rent-1 ';VALUE=DATE:20270103' 'Rent' 'FREQ=MONTHLY;BYMONTHDAY=3'
check "a monthly event without end: lines up to the last year shown" \
  eval 'from_phone && qsync && here_has "03DEC28  Rent" && ! here_has "03JAN29  Rent"'
TODAY=2027-01-02T10:00:00
check "  the year turned: the next sync adds the new year's" \
  eval 'qsync && here_has "03JAN27  Rent" && here_has "03JAN29  Rent" && here_has "03DEC29  Rent" &&
        [ "$(count_of here "03JAN29  Rent")" = 1 ]'
check "  and the sync after it changes nothing" \
  eval 'before=$(cat "$CAL/QELCLDR.SKD" "$OURS"/*.ics | md5sum); qsync && [ "$(cat "$CAL/QELCLDR.SKD" "$OURS"/*.ics | md5sum)" = "$before" ]'

finish
