#!/usr/bin/env bash
# Closing the calendar's terminal (SIGHUP) or ending it (SIGTERM, SIGINT,
# SIGQUIT) right after an edit: the edit is in QELCLDR.SKD, the terminal is
# restored and nothing hangs, round after round.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/calendar_lib.sh"

QELCLDR="$QEL_BIN_DIR/qelcldr"
rounds=${QEL_SIGNAL_ROUNDS:-200}

flags_are() { [ "$(tm display -p -t "$1" '#{alternate_on} #{cursor_flag} #{mouse_any_flag}')" = "$2" ]; }
restored() { flags_are "$1" "0 1 0"; }
cooked() {
  local modes=" $(tr '\n' ' ' <"$1") "
  [[ $modes == *" icanon "* && $modes == *" echo "* && $modes == *" isig "* && $modes == *" icrnl "* ]]
}

start_session sig sh -c "$HOLD_PANE"
for ((round = 1; round <= rounds; round++)); do
  signals=(TERM HUP INT QUIT)
  signal=${signals[round % 4]}
  dir="$TMP/round"
  rm -rf "$dir"
  mkdir -p "$dir"
  put_skd "$dir/QELCLDR.SKD" "A note" "<*>"
  tm respawn-pane -k -t sig -c "$dir" \
    "QEL_CLOCK=2026-12-20T10:00:00 QEL_SOUND=off '$QELCLDR' 3; stty -a >'$dir/stty'; echo 'calendar ended in round $round'; $HOLD_PANE"
  wait_row_has sig 25 "Locate date" || fail "round $round: the month display did not come"
  edit sig "Round $round"
  kill -"$signal" "$(calendar_pid sig)"
  # The round's own line: the pane's normal screen may still show the last one.
  wait_for 10 shows sig "calendar ended in round $round\$" || fail "round $round: SIG$signal did not end the calendar"
  [ "$(cat "$dir/QELCLDR.SKD")" = $'A note\r\n20DEC26  Round '"$round"$'\r\n<*>\r' ] ||
    fail "round $round: the edit is not in QELCLDR.SKD after SIG$signal: $(cat -v "$dir/QELCLDR.SKD")"
  restored sig || fail "round $round: SIG$signal left the alternate screen, a hidden cursor or mouse reports on"
  cooked "$dir/stty" || fail "round $round: SIG$signal left the terminal raw: $(cat "$dir/stty")"
done
pass "$rounds rounds of SIGTERM, SIGHUP, SIGINT and SIGQUIT after an edit: each saved the edit and left a normal, cooked terminal"
finish
