#!/usr/bin/env bash
# The growing window and the flashing message on a real terminal, in real
# time: every screen tmux shows while F1's help window grows holds a whole
# frame (all four corners and both sides of one box), several steps are
# seen, and the flashed message row is either the whole message or blank.
. "$(dirname "$0")/lib.sh"

repo=$(cd "$(dirname "$0")/../.." && pwd)
d="$TMP/c"
mkdir -p "$d/MENU"
ln -s "$QEL_BIN_DIR/qelmenu" "$d/MENU/qelmenu"
ln -s "$QEL_BIN_DIR/qelbase" "$d/MENU/qelbase"
cp "$repo/data/QELMENU_.SEL" "$repo/data/QELMENU_.DAT" "$d/MENU/"
# The installation's main menu with a plain picture of sixteen full-width
# lines and no box characters, so the help window (rows 5-15) lies on
# display rows; entry Q is a new sub-menu made from the templates.
perl -0pe 's/\AQELMENU,C:\\,QEL\r\n/QELMENU,C:\\MENU,MENU\r\n/; s/\r\n<Q>,,,\r\n/\r\n<Q>,[MENU],Q,Q\r\n/' \
  "$repo/data/QELMENU.SEL" >"$d/MENU/QELMENU.SEL"
{
  line() { printf '%-80s\r\n' "$1"; }
  line "+------------------------------------------------------------------------------+"
  line "|                               ANIMATION MENU"
  line "+------------------------------------------------------------------------------+"
  line "|"
  line "|     <Q> A new menu"
  for _ in $(seq 10); do line "|"; done
  line "|     Press the <KEY> of your choice:"
  printf '<*>\r\n'
} >"$d/MENU/QELMENU.DAT"

start_session anim env QEL_DRIVES="C=$d" QEL_SOUND=off QEL_CLOCK= sh -c "cd '$d/MENU' && ./qelmenu; $HOLD_PANE"
wait_for 10 bash -c "tmux -L '$TMUX_SOCKET' capture-pane -p -t anim | grep -q 'ANIMATION MENU'" || fail "the menu came up"

# box_of: reads a screen and prints "top left bottom right" of the
# double-line box on it, "none", or "broken" when its corners and sides do
# not make one whole box.
box_of() {
  perl -CS -e '
    my @rows = map { chomp; [split //] } <STDIN>;
    my ($top, $left, $bottom, $right);
    for my $r (0 .. $#rows) {
      for my $c (0 .. $#{$rows[$r]}) {
        my $ch = $rows[$r][$c];
        ($top, $left) = ($r, $c) if $ch eq "\x{2554}" && !defined $top;
        $right = $c if $ch eq "\x{2557}" && defined $top && $r == $top;
        $bottom = $r if $ch eq "\x{255A}" && defined $left && $c == $left;
      }
    }
    if (!defined $top) { print "none\n"; exit }
    if (!defined $right || !defined $bottom || ($rows[$bottom][$right] // "") ne "\x{255D}") { print "broken\n"; exit }
    for my $r ($top + 1 .. $bottom - 1) {
      if (($rows[$r][$left] // "") ne "\x{2551}" || ($rows[$r][$right] // "") ne "\x{2551}") { print "broken\n"; exit }
    }
    printf "%d %d %d %d\n", $top + 1, $left + 1, $bottom + 1, $right + 1;'
}

tm send-keys -t anim F1
steps=()
broken=0
deadline=$((SECONDS + 8))
while [ $SECONDS -lt $deadline ]; do
  screen=$(tm capture-pane -p -t anim)
  box=$(printf '%s\n' "$screen" | box_of)
  case "$box" in
    broken) broken=$((broken + 1)) ;;
    none) ;;
    *) [[ " ${steps[*]} " == *" ${box// /_} "* ]] || steps+=("${box// /_}") ;;
  esac
  printf '%s\n' "$screen" | grep -qF '[ HELP WINDOW ]' && printf '%s\n' "$screen" | grep -qF 'Press any' && break
  sleep 0.01
done
check "no screen shows a half-drawn window step ($broken broken)" [ "$broken" -eq 0 ]
check "the window is seen growing in steps (${#steps[@]} sizes seen)" [ "${#steps[@]}" -ge 4 ]
check "the grown window is the help window" bash -c "tmux -L '$TMUX_SOCKET' capture-pane -p -t anim | grep -qF '[ HELP WINDOW ]'"
tm send-keys -t anim Space
check "a key closes the help window" wait_for 10 bash -c "! tmux -L '$TMUX_SOCKET' capture-pane -p -t anim | grep -qF '[ HELP WINDOW ]'"

# The sub-menu's creation messages flash on row 25: shown, dark, shown.
message="[ QELMENUQ.SEL file created! ] [ QELMENUQ.DAT file created! ]"
tm send-keys -t anim q
shown=0 dark=0 partial=0
deadline=$((SECONDS + 6))
while [ $SECONDS -lt $deadline ]; do
  row=$(tm capture-pane -p -t anim | sed -n 25p)
  trimmed=$(printf '%s' "$row" | sed 's/^ *//; s/ *$//')
  if [ "$trimmed" = "$message" ]; then
    shown=$((shown + 1))
    [ $dark -gt 0 ] && [ $shown -gt 1 ] && break
  elif [ $shown -eq 0 ]; then
    :  # the banner, before the first showing
  elif [ -z "$trimmed" ]; then
    dark=$((dark + 1))
  else
    partial=$((partial + 1))
  fi
  sleep 0.01
done
check "the message is seen shown, then dark, then shown again (shown $shown, dark $dark)" \
  [ $((shown > 1 && dark > 0)) -eq 1 ]
check "the message row is never half written ($partial)" [ "$partial" -eq 0 ]
# (80 - 61) / 2 rounds to the even 10, where a blank comes first.
col=$(tm capture-pane -p -t anim | sed -n 25p | awk '{print index($0, "[")}')
check "the message is centred: it starts at column 11 (got $col)" [ "$col" -eq 11 ]

finish
