#!/usr/bin/env bash
# kill -9 at random moments of the writes of a large QELCLDR.SKD, with a
# second program writing the same file in between, round after round: an
# import killed anywhere from its start to its end, then another import
# that must get its event in; every tenth round a calendar killed in the
# middle of its save instead, and every tenth from the fifth a sync with a
# vdir. After every round the file is whole (the old
# one or the new one, ending with its marker), nothing a finished writer
# wrote is lost, and no temporary file is left once the next writer has
# started. A calendar open through all the rounds saves last and keeps
# everything the others wrote.
#   QEL_KILL_ROUNDS   rounds (default 200)
#   QEL_KILL_WINDOW   the kill comes within this many microseconds of the
#                     writer's start (default 60000, longer than an import)
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/calendar_lib.sh"

QELCLDR="$QEL_BIN_DIR/qelcldr"
rounds=${QEL_KILL_ROUNDS:-200}
window=${QEL_KILL_WINDOW:-60000}
CLOCK=2026-12-20T10:00:00

d=$TMP/kill
mkdir -p "$d"
# 12,000 lines: dated ones over the three years the calendar keeps (days
# 1-19, so that today, the 20th, is free for the calendars' edits), more
# than a day holds and kept aside, and notes; a save of it takes a while to
# cut into.
awk 'BEGIN {
  split("JAN FEB MAR APR MAY JUN JUL AUG SEP OCT NOV DEC", m, " ")
  for (i = 0; i < 10000; i++) printf "%02d%s%02d  Entry %05d of the large schedule\r\n", i % 19 + 1, m[int(i / 19) % 12 + 1], 25 + int(i / 228) % 3, i
  for (i = 0; i < 2000; i++) printf "Note %04d kept in the large schedule\r\n", i
  printf "<*>\r\n" }' >"$d/QELCLDR.SKD"

# ics NAME SUMMARY: an all-day event on 10 January 2027.
ics() {
  printf '%s\r\n' "BEGIN:VCALENDAR" "VERSION:2.0" "PRODID:-//qel tests//EN" "BEGIN:VEVENT" "UID:$2@qel.test" \
    "DTSTAMP:20261201T000000Z" "DTSTART;VALUE=DATE:20270110" "SUMMARY:$2" "END:VEVENT" "END:VCALENDAR" >"$TMP/$1.ics"
}
# writer ARGS...: qelcldr ARGS in the schedule's folder, the shell replaced
# by it, so that `writer ... &` leaves the writer itself in $! for the kill
# (a subshell around it would be killed in its place, the writer going on).
writer() { cd "$d" && QEL_CLOCK=$CLOCK exec "$QELCLDR" "$@" >/dev/null 2>&1; }
import() { (writer --import-ics "$TMP/$1.ics"); }
vdir=$TMP/vdir
mkdir -p "$vdir"
whole() { [ "$(tail -c 5 "$d/QELCLDR.SKD" | od -An -c | tr -d ' ')" = '<*>\r\n' ]; }
gone() { ! kill -0 "$1" 2>/dev/null; }
no_temporary() { ! compgen -G "$d/.qel-*.tmp" >/dev/null; }

# calendar NAME: qelcldr 3 on the file in a session of its own.
calendar() {
  start_session "$1" -c "$d" "env QEL_CLOCK=$CLOCK QEL_SOUND=off '$QELCLDR' 3; $HOLD_PANE"
  wait_for 20 row_has "$1" 25 "$MONTH_FOOTER"
}

calendar open || fail "the calendar open through all the rounds did not start"
edit open "Open all along"

killed=0 ended=0 torn=0 lost=0 left=0 failed=0 kept=0
for ((round = 1; round <= rounds; round++)); do
  if ((round % 10 == 0)); then
    # A calendar killed while it saves.
    calendar "c$round" || { fail "round $round: the calendar did not start"; continue; }
    edit "c$round" "Cal $round"
    pid=$(calendar_pid "c$round")
    [ -n "$pid" ] || fail "round $round: no calendar process in its session"
    tm send-keys -t "c$round" s
  elif ((round % 10 == 5)); then
    writer --sync "$vdir" &
    pid=$!
  else
    ics "k$round" "Killed $round"
    writer --import-ics "$TMP/k$round.ics" &
    pid=$!
  fi
  case $("$QEL_BIN_DIR/random_kill" "$pid" "$window" "$round") in
    killed) killed=$((killed + 1)) ;;
    *) ended=$((ended + 1)) ;;
  esac
  wait "$pid" 2>/dev/null
  if ((round % 10 == 0)); then
    tm kill-session -t "c$round"
    # The killed calendar is no child of ours to wait for: until its pane's
    # shell has reaped it, it is a running writer and its temporary file is
    # rightly kept.
    wait_for 10 gone "$pid" || fail "round $round: the killed calendar did not end"
  fi
  whole || { torn=$((torn + 1)); fail "round $round: the file is not whole"; }

  # The second program, not killed: its event must be there, and every
  # earlier one's too.
  ics "s$round" "Kept $round"
  if import "s$round"; then
    kept=$((kept + 1))
  else
    failed=$((failed + 1))
    fail "round $round: the import after the kill failed"
  fi
  no_temporary || { left=$((left + 1)); fail "round $round: a temporary file was left: $(ls -A "$d")"; }
  found=$(grep -c "^10JAN27  Kept [0-9]*"$'\r$' "$d/QELCLDR.SKD")
  [ "$found" -eq "$kept" ] || { lost=$((lost + 1)); fail "round $round: $found of $kept kept events in the file"; }
done

# A sync left to end: what the killed ones began is finished, nothing doubled.
(writer --sync "$vdir") || fail "the sync after the rounds failed"
check "after a whole sync every kept event is in the file once" \
  [ "$(grep -c "^10JAN27  Kept [0-9]*"$'\r$' "$d/QELCLDR.SKD")" -eq "$kept" ]

# The calendar open all along saves last: its edit and every kept event.
tm send-keys -t open s
wait_for 10 grep -q "Open all along" "$d/QELCLDR.SKD" || fail "the open calendar's save did not come"
wait_row_has open 25 "$MONTH_FOOTER" || fail "the open calendar did not come back from its save"
check "the calendar open through all the rounds kept every kept event" \
  [ "$(grep -c "^10JAN27  Kept [0-9]*"$'\r$' "$d/QELCLDR.SKD")" -eq "$kept" ]
check "... and its own edit" grep -q "^20DEC26  Open all along"$'\r$' "$d/QELCLDR.SKD"
check "... and the 12,000 lines it started with" \
  [ "$(grep -c "Entry [0-9]* of the large schedule\|Note [0-9]* kept in the large schedule" "$d/QELCLDR.SKD")" -eq 12000 ]

echo "# $rounds rounds: $killed writers killed mid-way, $ended ended before the kill"
check "$rounds rounds: the file was whole after every kill ($torn torn)" [ "$torn" -eq 0 ]
check "every write that finished is in the file ($lost rounds lost one)" [ "$lost" -eq 0 ]
check "no temporary file was left once the next writer started ($left rounds left one)" [ "$left" -eq 0 ]
check "every import after a kill went on ($failed failed)" [ "$failed" -eq 0 ]
check "the kills cut writers mid-way ($killed of $rounds)" [ "$killed" -gt 0 ]
finish
