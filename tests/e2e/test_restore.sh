#!/usr/bin/env bash
# The terminal restored on every way out, end to end: qelkeys in tmux is
# ended by signals and a crash, and stopped from outside and brought back;
# each time the pane must be back on the normal screen with the cursor shown
# and the mouse modes off, and `stty -a` in the pane must find a cooked
# terminal.
. "$(dirname "$0")/lib.sh"

QELKEYS="$QEL_BIN_DIR/qelkeys"

flags_are() { [ "$(tm display -p -t "$1" '#{alternate_on} #{cursor_flag} #{mouse_any_flag}')" = "$2" ]; }
# On the alternate screen, the cursor hidden, mouse reports on.
running() { shows "$1" "Keys and clicks" && flags_are "$1" "1 0 1"; }
restored() { flags_are "$1" "0 1 0"; }
cooked() {
  local modes=" $(tr '\n' ' ' <"$1") "
  [[ $modes == *" icanon "* && $modes == *" echo "* && $modes == *" isig "* && $modes == *" icrnl "* ]]
}
qelkeys_pid() { pgrep -P "$(tm display -p -t "$1" '#{pane_pid}')" -x qelkeys; }

# Each ending in a pane of its own; after qelkeys the pane's shell records
# the terminal's modes.
for signal in TERM INT HUP QUIT SEGV ABRT; do
  name=kill_$signal
  start_session "$name" sh -c "'$QELKEYS'; stty -a >'$TMP/$name.stty'; echo 'qelkeys ended'; $HOLD_PANE"
  if ! wait_for 10 running "$name"; then
    fail "$name: qelkeys did not start"
    continue
  fi
  kill -"$signal" "$(qelkeys_pid "$name")"
  if wait_for 10 shows "$name" "qelkeys ended"; then
    check "after SIG$signal: the normal screen, the cursor shown, no mouse reports" restored "$name"
    check "after SIG$signal: stty -a finds icanon, echo, isig and icrnl" cooked "$TMP/$name.stty"
  else
    fail "SIG$signal did not end qelkeys"
  fi
done

# A normal end.
start_session end sh -c "'$QELKEYS'; stty -a >'$TMP/end.stty'; echo 'qelkeys ended'; $HOLD_PANE"
wait_for 10 running end || fail "end: qelkeys did not start"
tm send-keys -t end F10
if wait_for 10 shows end "qelkeys ended"; then
  check "after F10: the normal screen, the cursor shown, no mouse reports" restored end
  check "after F10: stty -a finds a cooked terminal" cooked "$TMP/end.stty"
else
  fail "F10 did not end qelkeys"
fi

# An outside stop under a shell with job control: the shell gets a sane
# terminal; fg brings the screen back whole.
start_session stop bash --norc --noprofile -c "set -m; '$QELKEYS'; stty -a >'$TMP/stop.stty'; echo 'qelkeys stopped'; read -r _; fg; stty -a >'$TMP/fg.stty'; echo 'qelkeys ended'; $HOLD_PANE"
if wait_for 10 running stop; then
  kill -TSTP "$(qelkeys_pid stop)"
  if wait_for 10 shows stop "qelkeys stopped"; then
    check "stopped: the normal screen, the cursor shown, no mouse reports" restored stop
    check "stopped: stty -a finds a cooked terminal" cooked "$TMP/stop.stty"
    tm send-keys -t stop Enter
    check "fg: the screen is back, repainted whole" wait_for 10 running stop
    tm send-keys -t stop Escape
    wait_for 5 shows stop "code  27"
    tm send-keys -t stop Escape
    if wait_for 10 shows stop "qelkeys ended"; then
      check "ended after fg: the normal screen, the cursor shown, no mouse reports" restored stop
      check "ended after fg: stty -a finds a cooked terminal" cooked "$TMP/fg.stty"
    else
      fail "Esc twice did not end qelkeys after fg"
    fi
  else
    fail "SIGTSTP did not stop qelkeys"
  fi
else
  fail "stop: qelkeys did not start"
fi

# Without a terminal it says so in one line and starts nothing.
message=$("$QELKEYS" </dev/null 2>&1 >/dev/null)
status=$?
check "without a terminal: one line on stderr and a failure status" \
  [ "$status" -ne 0 -a "$(printf '%s\n' "$message" | wc -l)" -eq 1 -a -n "$message" ]

finish
