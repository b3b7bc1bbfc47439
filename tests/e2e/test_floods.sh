#!/usr/bin/env bash
# Floods on the menu screen: a 100 KB bracketed paste and 100 KB of random
# bytes leave the menu answering F1 within 2 s, and run no entry though
# every letter and digit has one.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/menu_lib.sh"

d=$(make_case flood)
entries=()
for key in {A..Z} {0..9}; do entries+=("$key:touch '$d/ran$key',,"); done
put_menu "$d" "${entries[@]}"
start_session flood env QEL_DRIVES="C=$d" QEL_SOUND=off sh -c \
  "cd '$d/MENU' && ./qelmenu; echo \"qelmenu ended \$?\" >>'$d/log'; $HOLD_PANE"
wait_shows flood "MAIN MENU" || { fail "qelmenu did not start"; finish; }

ran_nothing() { ! compgen -G "$d/ran*" >/dev/null; }
# The help's frame starts to open from the middle of row 9 (a closed help
# leaves parts of itself where the menu has no text: row 9 before the flood
# is compared).
help_answered() { [ "$(row_of flood 9)" != "$row9" ]; }
help_open() { row_has flood 5 "Scanner Function"; }
help_closed() { row_is flood 5 "|     <A> Alpha      <B> Beta      <C> Gamma"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# F1 again every 0.2 s, as a user would whose key the flood took,
# until the help starts to open; prints the milliseconds from the flood's
# start.
answer_time() {
  local started=$1 deadline=$(($1 + 10000)) next=0
  until help_answered; do
    [ "$(now_ms)" -ge $deadline ] && { echo never; return; }
    if [ "$(now_ms)" -ge $next ]; then
      tm send-keys -t flood F1
      next=$(($(now_ms) + 200))
    fi
    sleep 0.02
  done
  echo $(($(now_ms) - started))
}
close_help() {
  wait_for 10 help_open || return 1
  local deadline=$((SECONDS + 10))
  until help_closed; do
    [ $SECONDS -ge $deadline ] && return 1
    tm send-keys -t flood .
    wait_for 1 help_closed
  done
  return 0  # the loop itself ends with its last wait, which may have run out just before
}

python3 -c 'import sys; sys.stdout.write(("The quick brown fox jumps over 13 lazy dogs.\n" * 2400)[:102400])' >"$TMP/text"
python3 -c 'import random, sys; r = random.Random(18); sys.stdout.buffer.write(bytes(r.randrange(256) for _ in range(102400)))' >"$TMP/noise"

for flood in text noise; do
  tm load-buffer -b "$flood" "$TMP/$flood"
  row9=$(row_of flood 9)
  started=$(now_ms)
  if [ $flood = text ]; then
    tm paste-buffer -p -b text -t flood  # bracketed, as the menu asked for
  else
    tm paste-buffer -r -b noise -t flood  # raw bytes, no brackets
  fi
  took=$(answer_time "$started")
  check "after 100 KB of $flood F1 answers within 2 s (took $took ms)" [ "$took" != never ] && [ "$took" -lt 2000 ]
  check "... and no entry ran" ran_nothing
  close_help || fail "a key did not close the help"
done
# Esc again until the menu ends: one that comes during a key's pause is
# dropped with the type-ahead.
esc_ends() {
  tm send-keys -t flood Escape
  wait_for 1 ended "$d" 0
}
check "Esc ends the menu" wait_for 10 esc_ends
check "no entry ran in the end" ran_nothing
finish
