#!/usr/bin/env bash
# Reminders that come to the user, end to end: the real qelmenu and qelcldr
# in tmux on a virtual clock (which runs fast while a program waits), their
# output recorded with pipe-pane, and qelcldr --alerts without a screen;
# QEL_NOTIFY a script that records its arguments.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/menu_lib.sh"
. "$(dirname "$0")/calendar_lib.sh"
export XDG_CONFIG_HOME=$TMP/config XDG_STATE_HOME=$TMP/state

# A notify program that records how many arguments it got and the first.
RECORDER=$TMP/record_notify
printf '#!/bin/sh\nprintf "%%s|%%s\\n" "$#" "$1" >>"%s"\n' "$TMP/notified" >"$RECORDER"
chmod +x "$RECORDER"
TEXT='21DEC26  10:00 Rent; $(touch '"$TMP"'/ran) `touch '"$TMP"'/ran2` done'

# stream NAME FILE: everything the program in the session writes from now on.
stream() { tm pipe-pane -o -t "$1" "cat >>'$2'"; }
# before FILE TEXT: the output up to the first TEXT (all of it when absent).
before() { python3 -c 'import sys; s=open(sys.argv[1],"rb").read(); i=s.find(sys.argv[2].encode()); sys.stdout.buffer.write(s if i < 0 else s[:i])' "$1" "$2"; }
has_text() { grep -qaF -- "$2" "$1" 2>/dev/null; }
count_of() { grep -oaF -- "$2" "$1" 2>/dev/null | wc -l; }
# clock_past NAME HH:MM:SS: the clock on row 2 shows that time or later.
clock_past() { [[ "$(row_of "$1" 2 | cut -c68-75)" > "$2" || "$(row_of "$1" 2 | cut -c68-75)" == "$2" ]]; }
# on_row FILE ROW TEXT: the output puts TEXT at the start of a write to ROW
# (after the colours it sets there; column 1 is left out of the move).
on_row() {
  python3 -c 'import re, sys
s = open(sys.argv[1], "rb").read()
sys.exit(not re.search(rb"\x1b\[" + sys.argv[2].encode() + rb"(;\d+)?H(\x1b\[[0-9;]*m)*" + re.escape(sys.argv[3].encode()), s))' "$@"
}

# The menu: the alert at 10:00 on row 25 in Error displays' red, after the
# clock has turned to 10:00 and never before; QEL_NOTIFY run once with the
# text as it is, through no shell.
d=$(make_case menu)
put_menu "$d"
put_skd "$d/MENU/QELCLDR.SKD" "$TEXT" "21DEC26  Untimed" "22DEC26  10:00 Tomorrow's" "<*>"
start_session menu env QEL_DRIVES="C=$d" QEL_SOUND=off QEL_CLOCK=2026-12-21T09:59:50 QEL_NOTIFY="$RECORDER" \
  sh -c "cd '$d/MENU' && ./qelmenu; echo \"qelmenu ended \$?\" >>'$d/log'; $HOLD_PANE"
wait_shows menu "Press the <KEY>" || fail "qelmenu did not show its menu"
stream menu "$d/out"
check "the alert is shown" wait_for 20 has_text "$d/out" "Rent; \$(touch"
before "$d/out" "Rent; \$(touch" >"$d/before"
check "the clock had turned to 10:00 before it" grep -qaF $'\e[2;68H10' "$d/before"
check "on row 25 in red" on_row "$d/out" 25 $'\e[48;2;170;0;0m 21DEC26  10:00 Rent'
check "QEL_NOTIFY got the text as its one argument" wait_for 10 grep -qxF "1|$TEXT" "$TMP/notified"
check "no shell ran its \$( ) or backquotes" [ ! -e "$TMP/ran" ] && [ ! -e "$TMP/ran2" ]
wait_for 20 clock_past menu 10:00:30 || fail "the clock did not reach 10:00:30"
shown=$(count_of "$d/out" "Rent; \$(touch")
wait_for 20 clock_past menu 10:01:00 || fail "the clock did not reach 10:01"
check "once only" [ "$(count_of "$d/out" "Rent; \$(touch")" = "$shown" ] && [ "$(wc -l <"$TMP/notified")" = 1 ]
check "no alert for the untimed line or tomorrow's" eval '! has_text "$d/out" "Untimed" && ! has_text "$d/out" "Tomorrow"'
check "the reminder rows are back under the menu" wait_for 10 row_has menu 11 "21DEC26  10:00 Rent; "

# A line another program adds shows within two seconds: the file saved
# whole in its place (a new file), or a line appended to it (the same one).
put_skd "$d/MENU/QELCLDR.SKD.new" "$TEXT" "21DEC26  Added by another program" "<*>"
mv "$d/MENU/QELCLDR.SKD.new" "$d/MENU/QELCLDR.SKD"
check "a line added to the file shows within two seconds" wait_for 2 row_has menu 12 "21DEC26  Added by another program"
printf '%s\r\n' "21DEC26  Appended by echo" >>"$d/MENU/QELCLDR.SKD"
check "a line appended shows within two seconds" wait_for 2 row_has menu 13 "21DEC26  Appended by echo"
tm send-keys -t menu Escape
check "Esc ends the shell" wait_ended "$d" 0

# With QEL_ALERT_MINUTES=5 it comes at 09:55.
d=$(make_case lead)
put_menu "$d"
put_skd "$d/MENU/QELCLDR.SKD" "21DEC26  10:00 Dentist" "<*>"
start_session lead env QEL_DRIVES="C=$d" QEL_SOUND=off QEL_CLOCK=2026-12-21T09:54:50 QEL_ALERT_MINUTES=5 \
  sh -c "cd '$d/MENU' && ./qelmenu; $HOLD_PANE"
wait_shows lead "Press the <KEY>" || fail "qelmenu did not show its menu"
stream lead "$d/out"
check "the alert is shown five minutes before" wait_for 20 has_text "$d/out" "10:00 Dentist "
check "at 09:55" eval 'before "$d/out" "10:00 Dentist " | grep -qaF $'"'"'\e[2;72H5\e[C00'"'"''

# After midnight the rows show the new day's reminders and row 2 the new date.
d=$(make_case midnight)
put_menu "$d"
put_skd "$d/MENU/QELCLDR.SKD" "21DEC26  Monday's" "22DEC26  Tuesday's" "<*>"
start_session midnight env QEL_DRIVES="C=$d" QEL_SOUND=off QEL_CLOCK=2026-12-21T23:59:40 \
  sh -c "cd '$d/MENU' && ./qelmenu; $HOLD_PANE"
wait_for 10 row_has midnight 11 "21DEC26  Monday's" || fail "qelmenu did not show Monday's reminder"
check "after midnight the new day's reminder" wait_for 10 row_has midnight 11 "22DEC26  Tuesday's"
check "and the new date" row_has midnight 2 "Tuesday  22DEC26"
check "no row of the old day is left" eval '! shows midnight "Monday'"'"'s"'

# The calendar's month display alerts for its own schedule.
cal=$TMP/cal
mkdir -p "$cal"
put_skd "$cal/QELCLDR.SKD" "21DEC26  10:00 Calendar's own" "<*>"
start_session cal env QEL_SOUND=off QEL_CLOCK=2026-12-21T09:59:30 sh -c "cd '$cal' && '$QEL_BIN_DIR/qelcldr' 3; $HOLD_PANE"
wait_shows cal "Locate date" || fail "qelcldr did not show its month display"
stream cal "$cal/out"
check "the calendar flashes its alert on row 25" wait_for 20 has_text "$cal/out" $'\e[48;2;170;0;0m 21DEC26  10:00 Calendar'"'"'s own'
check "and puts its footer back" wait_for 10 row_has cal 25 "[ <F1> for Help."

# qelcldr --alerts: no screen; each alert printed at its time (the virtual
# clock keeps the real pace here), a line added meanwhile picked up,
# QEL_NOTIFY run; SIGTERM ends it cleanly.
daemon=$TMP/daemon
mkdir -p "$daemon"
put_skd "$daemon/QELCLDR.SKD" "21DEC26  10:00 Printed \$(x)" "21DEC26  Untimed" "<*>"
: >"$TMP/notified"
started=$EPOCHREALTIME
(cd "$daemon" && exec env QEL_CLOCK=2026-12-21T09:59:57 QEL_NOTIFY="$RECORDER" "$QEL_BIN_DIR/qelcldr" --alerts \
  >"$daemon/out" 2>"$daemon/err") &
pid=$!
put_skd "$daemon/QELCLDR.SKD" "21DEC26  10:00 Printed \$(x)" "21DEC26  10:00 Added meanwhile" "21DEC26  Untimed" "<*>"
check "--alerts prints the alert" wait_for 15 grep -sqxF "21DEC26  10:00 Printed \$(x)" "$daemon/out"
check "not before its time (three seconds after 09:59:57)" \
  awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { exit !(b - a >= 2.9) }'
check "and the line added meanwhile" wait_for 5 grep -qxF "21DEC26  10:00 Added meanwhile" "$daemon/out"
check "each once, the untimed line never" [ "$(wc -l <"$daemon/out")" = 2 ]
check "QEL_NOTIFY ran for each" wait_for 5 eval '[ "$(wc -l <"$TMP/notified")" = 2 ]'
kill -TERM "$pid"
wait "$pid"
check "SIGTERM ends it with status 0" [ $? = 0 ]
check "nothing on standard error" [ ! -s "$daemon/err" ]

# Started where there is no QELCLDR.SKD yet: it says so once and reads the
# file when it comes.
none=$TMP/none
mkdir -p "$none"
(cd "$none" && exec env QEL_CLOCK=2026-12-21T09:59:58 "$QEL_BIN_DIR/qelcldr" --alerts >"$none/out" 2>"$none/err") &
pid=$!
check "--alerts tells that the schedule is missing" \
  wait_for 10 grep -qxF "qelcldr: $none/QELCLDR.SKD: No such file or directory; waiting for it" "$none/err"
put_skd "$none/QELCLDR.SKD" "21DEC26  10:00 Came later" "<*>"
check "and alerts from the file once it is there" wait_for 10 grep -qxF "21DEC26  10:00 Came later" "$none/out"
kill -TERM "$pid"
wait "$pid"
check "the missing file told once" [ "$(wc -l <"$none/err")" = 1 ]
finish
