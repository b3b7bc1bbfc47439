#!/usr/bin/env bash
# Key sequences split by a slow link: the two parts of F1 and of a click sent
# 50 ms and 300 ms apart are one key and one click, and their tails are
# never typed as keys (which would run the entries of keys 0-5 and M);
# a lone Esc in its own part still ends the menu at once.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/menu_lib.sh"

d=$(make_case split)
entries=()
for key in 0 1 2 3 4 5 M; do entries+=("$key:touch '$d/k$key',,"); done
put_menu "$d" "${entries[@]}" "B:touch '$d/clicked',,"
# On the system clock: a virtual one would blank the screen during the pauses.
start_session split env QEL_DRIVES="C=$d" QEL_SOUND=off sh -c \
  "cd '$d/MENU' && ./qelmenu; echo \"qelmenu ended \$?\" >>'$d/log'; $HOLD_PANE"
wait_shows split "MAIN MENU" || { fail "qelmenu did not start"; finish; }

ran_nothing() { ! compgen -G "$d/k*" >/dev/null; }
# send_split GAP FIRST-HEX... -- REST-HEX...: the two parts GAP seconds apart,
# both sent by the tmux server in one command so that no client start lies
# between them; the pause is the input under test, not a wait for the
# program. False when the sending as a whole took so long (a loaded machine)
# that the parts may have come further apart than the decoder waits.
send_split() {
  local gap=$1 first=()
  shift
  while [ "$1" != -- ]; do first+=("$1"); shift; done
  shift
  local start=$(date +%s%N)
  tm send-keys -t split -H "${first[@]}" \; run-shell "sleep $gap" \; send-keys -t split -H "$@"
  [ $(( ($(date +%s%N) - start) / 1000000 )) -lt 450 ]
}
# The help window covers row 5 while open; closed, the menu's line is back.
help_open() { row_has split 5 "Scanner Function"; }
help_closed() { row_is split 5 "|     <A> Alpha      <B> Beta      <C> Gamma"; }
# A key sent while the help is still being drawn is flushed by its wait:
# Space again, as a user would, until the menu is back. Space, because one
# too many only blanks the empty rows under the menu: any other key without
# an entry pauses and drops the type-ahead.
close_help() {
  wait_for 10 help_open || return 1
  local deadline=$((SECONDS + 10))
  until help_closed; do
    [ $SECONDS -ge $deadline ] && return 1
    tm send-keys -t split Space
    wait_for 1 help_closed
  done
  return 0  # the loop itself ends with its last wait, which may have run out just before
}
# settled: every key typed so far has been acted on, and an entry one of
# them chose has run: the menu takes keys in order, so F1 sent whole opens
# the help only after them (sent again where one came during a hand-off);
# the help is closed again.
settled() {
  local deadline=$((SECONDS + 20))
  until help_open; do
    [ $SECONDS -ge $deadline ] && return 1
    tm send-keys -t split F1
    wait_for 2 help_open
  done
  close_help
}

# split_f1 GAP PARTS...: F1 sent split, again where the sending was too slow
# to tell a slow link from typing: then the tail may rightly have been
# typed, and what it ran is undone once the menu has acted on it.
split_f1() {
  local try
  for try in 1 2 3 4 5; do
    send_split "$@" && return 0
    echo "# the parts took too long to send; again"
    settled || return 1
    rm -f "$d"/k*
  done
  return 1
}

for gap in 0.05 0.3; do
  split_f1 "$gap" 1b 5b 31 -- 31 7e || fail "F1 could not be sent split ${gap}s"
  check "F1 split ${gap}s after ESC[1 opens the help" wait_for 10 help_open
  close_help || fail "a key did not close the help"
  split_f1 "$gap" 1b 5b -- 31 31 7e || fail "F1 could not be sent split ${gap}s"
  check "F1 split ${gap}s after ESC[ opens the help" wait_for 10 help_open
  close_help || fail "a key did not close the help"
  settled || fail "F1 sent whole did not open the help"
  check "no entry ran" ran_nothing
done

# A left click on key B (row 5, column 23) split inside its report; sent
# again, as F1 is, where the sending was too slow to tell.
for try in 1 2 3 4 5; do
  send_split 0.3 1b 5b 3c 30 3b 32 33 3b -- 35 4d 1b 5b 3c 30 3b 32 33 3b 35 6d && break
  echo "# the parts took too long to send; again"
  wait_for 3 test -f "$d/clicked" && break
  settled || fail "F1 sent whole did not open the help"
  rm -f "$d"/k*
done
check "a click split 0.3s inside its report runs B's entry" wait_for 10 test -f "$d/clicked"
settled || fail "qelmenu did not come back from the launcher"
check "... and no entry of the report's bytes" ran_nothing

tm send-keys -t split -H 1b
check "a lone Esc still ends the menu" wait_ended "$d" 0
check "nothing ran in the end" ran_nothing
finish
