#!/usr/bin/env bash
# Closing the calendar's terminal (SIGHUP) or ending it (SIGTERM) right
# after an edit: the edit is in QELCLDR.SKD, the terminal is restored and
# nothing hangs, round after round.
. "$(dirname "$0")/lib.sh"

QELCLDR="$QEL_BIN_DIR/qelcldr"
rounds=${QEL_SIGNAL_ROUNDS:-200}

flags_are() { [ "$(tm display -p -t "$1" '#{alternate_on} #{cursor_flag} #{mouse_any_flag}')" = "$2" ]; }
restored() { flags_are "$1" "0 1 0"; }
cooked() {
  local modes=" $(tr '\n' ' ' <"$1") "
  [[ $modes == *" icanon "* && $modes == *" echo "* && $modes == *" isig "* && $modes == *" icrnl "* ]]
}
calendar_pid() { pgrep -P "$(tm display -p -t "$1" '#{pane_pid}')" -x qelcldr; }
row_shows() { [[ $(screen_of "$1" | sed -n "$2p") == *"$3"* ]]; }

start_session sig sh -c "$HOLD_PANE"
saved=0 restored_count=0 cooked_count=0 hung=0
for ((round = 1; round <= rounds; round++)); do
  signal=TERM
  ((round % 2 == 0)) && signal=HUP
  dir="$TMP/round"
  rm -rf "$dir"
  mkdir -p "$dir"
  printf 'A note\r\n<*>\r\n' >"$dir/QELCLDR.SKD"
  tm respawn-pane -k -t sig -c "$dir" \
    "QEL_CLOCK=2026-12-20T10:00:00 QEL_SOUND=off '$QELCLDR' 3; stty -a >'$dir/stty'; echo 'calendar ended in round $round'; $HOLD_PANE"
  if ! wait_for 10 row_shows sig 25 "Locate date"; then
    fail "round $round: the month display did not come"
    continue
  fi
  tm send-keys -t sig r
  wait_for 10 row_shows sig 25 "<ENTER> when correct" || fail "round $round: R opened no editor"
  tm send-keys -t sig -l "Round $round"
  wait_for 10 row_shows sig 14 "Round $round" || fail "round $round: the text was not typed"
  tm send-keys -t sig Enter
  wait_for 10 row_shows sig 25 "Locate date" || fail "round $round: Enter did not end the edit"
  kill -"$signal" "$(calendar_pid sig)"
  # The round's own line: the pane's normal screen may still show the last one.
  if ! wait_for 10 shows sig "calendar ended in round $round\$"; then
    hung=$((hung + 1))
    fail "round $round: SIG$signal did not end the calendar"
    continue
  fi
  [ "$(cat "$dir/QELCLDR.SKD")" = $'A note\r\n20DEC26  Round '"$round"$'\r\n<*>\r' ] && saved=$((saved + 1))
  restored sig && restored_count=$((restored_count + 1))
  cooked "$dir/stty" && cooked_count=$((cooked_count + 1))
done

check "$rounds rounds of SIGTERM and SIGHUP after an edit: none hung" [ "$hung" -eq 0 ]
check "every edit was saved (saved $saved of $rounds)" [ "$saved" -eq "$rounds" ]
check "every round left the normal screen, cursor shown, no mouse reports ($restored_count of $rounds)" \
  [ "$restored_count" -eq "$rounds" ]
check "every round left a cooked terminal ($cooked_count of $rounds)" [ "$cooked_count" -eq "$rounds" ]
finish
