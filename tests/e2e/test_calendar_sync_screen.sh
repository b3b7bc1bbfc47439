#!/usr/bin/env bash
# The open calendar with QEL_SYNC_DIR and QEL_SYNC_COMMAND, in tmux against
# a real server: what the phone added is there when the calendar starts,
# what is saved with S reaches the phone, and a sync that fails says so on
# row 25 and leaves the schedule as it was.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/sync_lib.sh"
. "$(dirname "$0")/calendar_lib.sh"
TODAY=2026-12-21T10:00:00
start_caldav
SYNC_COMMAND="vdirsyncer -c $TMP/vdirsyncer.conf sync"

# A sync and a command may take a while.
wait_row() { wait_for 20 row_has "$1" "$2" "$3"; }
# run_synced NAME DIR COMMAND [CLOCK]: qelcldr 3 in DIR with the sync
# settings, on the virtual clock from TODAY, or on the system clock (CLOCK
# "") where a flashed message is to be read: the virtual one lets a flash
# pass at once.
run_synced() {
  run_cldr "$1" "$2" "3 2>'$2/stderr'" QEL_CLOCK="${4-$TODAY}" QEL_SYNC_DIR="$OURS" QEL_SYNC_COMMAND="$3"
}

put_skd "$CAL/QELCLDR.SKD" '*Buy milk' '<*>'
qsync && to_phone
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\nUID:dentist\r\nDTSTAMP:20261220T090000Z\r\nDTSTART;VALUE=DATE:20261221\r\nSUMMARY:Dentist from the phone\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
  >"$PHONE/dentist.ics"
vds sync phone >/dev/null

run_synced cal "$CAL" "$SYNC_COMMAND"
check "the calendar starts after its sync" wait_row cal 25 "$MONTH_FOOTER"
check "  today's reminder is the one added on the phone" wait_row cal 14 "Dentist from the phone"
# Meanwhile the phone adds tomorrow's lunch; a note typed in the notes
# window is saved with S on the month display.
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\nUID:lunch\r\nDTSTAMP:20261220T090000Z\r\nDTSTART;VALUE=DATE:20261222\r\nSUMMARY:Lunch from the phone\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
  >"$PHONE/lunch.ics"
vds sync phone >/dev/null
tm send-keys -t cal n
wait_for 10 input_taken cal
tm send-keys -t cal IC
wait_for 10 input_taken cal
tm send-keys -t cal Tab
# The editor drops what was typed before it took over: type once it shows.
wait_row cal 25 "<Enter> when correct" || fail "Tab opened no editor in the notes window"
tm send-keys -t cal -l "*Call the plumber"
shows_note() { screen_of cal | grep -qF "*Call the plumber"; }
wait_for 10 shows_note || fail "the note was not typed"
tm send-keys -t cal Enter
wait_for 10 input_taken cal
tm send-keys -t cal Escape
check "back on the month display" wait_row cal 25 "$MONTH_FOOTER"
tm send-keys -t cal s
ours_has() { summaries "$OURS" | grep -qxF -- "$1"; }
check "S: the note becomes an item of our vdir" wait_for 30 ours_has "*Call the plumber"
# The footer comes back once the command has run after the sync too.
check "  the calendar goes on" wait_row cal 25 "$MONTH_FOOTER"
check "  and the note is on the server: the phone gets it" eval 'vds sync phone >/dev/null && phone_has "*Call the plumber"'
tm send-keys -t cal Right
check "  and what the phone added meanwhile is shown" wait_row cal 14 "Lunch from the phone"
tm send-keys -t cal Escape
check "Esc saves nothing new and asks" wait_row cal 25 "Are you finished"
tm send-keys -t cal y
check "  and the calendar ends" wait_for 10 cldr_ended "$CAL" 0

# The command fails: said on row 25, the schedule as it was.
before=$(md5sum <"$CAL/QELCLDR.SKD")
run_synced failing "$CAL" "false" ""
check "a failing command: said on row 25" wait_row failing 25 "< Not synced!  false ended with 1 >"
check "  the calendar starts" wait_row failing 25 "$MONTH_FOOTER"
check "  the schedule as it was" eval '[ "$(md5sum <"$CAL/QELCLDR.SKD")" = "$before" ]'
tm kill-session -t failing

# The vdir is not there.
mkdir -p "$TMP/other"
cp "$CAL/QELCLDR.SKD" "$TMP/other/"
OURS=$TMP/missing run_synced missing "$TMP/other" "" ""
check "a vdir that is not there: said on row 25" wait_row missing 25 "< Not synced!  $TMP/missing: No such file or directory"
check "  the schedule as it was" cmp -s "$CAL/QELCLDR.SKD" "$TMP/other/QELCLDR.SKD"

finish
