#!/usr/bin/env bash
# The menu shell end to end: the real qelmenu and qelbase in tmux, linked
# into the menu directory so that the exec chain between them is real, with
# real menu files and real commands, on a virtual clock.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/menu_lib.sh"
DATA="$(cd "$(dirname "$0")/../../data" && pwd)"
# char_at NAME ROW COL: the character shown there.
char_at() {
  local row
  row=$(row_of "$1" "$2")
  printf '%s' "${row:$(($3 - 1)):1}"
}
ended() { grep -q "qelmenu ended ${2:-}" "$1/log" 2>/dev/null; }
wait_ended() { wait_for 10 ended "$1" "${2:-}"; }
pane() { tm display -p -t "$1" "$2"; }
first_line() { head -n 1 "$1" | tr -d '\r'; }

# A start from DOS: the banner on row 25, today on row 2, the keys in the
# highlight colour, the cursor after the prompt's colon.
d=$(make_case start)
put_menu "$d"
run_menu "$d"
wait_shows start "Press the <KEY>" || fail "qelmenu did not show its menu"
check "a start from DOS shows the banner on row 25, column 7" \
  bash -c "[[ \"\$(tmux -L '$TMUX_SOCKET' capture-pane -p -t start | sed -n 25p)\" == '      QelMenu Version 5.9'* ]]"
check "row 2 shows today's name and date from column 5" \
  [ "$(row_of start 2 | cut -c5-19)" = "Sunday  20DEC26" ]
key_fg=$(fg_at start 5 8) bracket_fg=$(fg_at start 5 7)
check "key A is yellow on blue, its brackets cyan on blue (got $key_fg and $bracket_fg)" \
  [ "$key_fg/$(bg_at start 5 8)/$bracket_fg/$(bg_at start 5 7)" = "255;255;0/0;0;170/0;255;255/0;0;170" ]
check "the two characters of key -_ are highlighted" \
  [ "$(fg_at start 6 8)$(fg_at start 6 9)" = "$key_fg$key_fg" ]
check "text beside the keys keeps the menu colour" [ "$(fg_at start 5 11)" = "$bracket_fg" ]
check "the cursor waits two columns after the colon of row 9" \
  [ "$(pane start '#{cursor_flag} #{cursor_x} #{cursor_y}')" = "1 38 8" ]

# F1: with ten display lines the help window takes rows 4-14, the mouse help
# stands beside it; any key puts the menu back.
tm send-keys -t start F1
wait_shows start "[ MOUSE HELP ]" || fail "F1 showed no help window"
check "the help window's top border is row 4" bash -c "tmux -L '$TMUX_SOCKET' capture-pane -p -t start | sed -n 4p | grep -qF '[ HELP WINDOW ]'"
check "its bottom border is row 14" [ "$(char_at start 14 2)" = "╚" ]
check "row 13 asks for any key" bash -c "tmux -L '$TMUX_SOCKET' capture-pane -p -t start | sed -n 13p | grep -qF '< Press any <KEY> to continue >'"
check "the mouse help is on rows 6-12" bash -c "tmux -L '$TMUX_SOCKET' capture-pane -p -t start | sed -n 6p | grep -qF '[ MOUSE HELP ]'"
tm send-keys -t start x
check "a key closes the help windows" wait_for 10 row_is start 5 "|     <A> Alpha      <B> Beta      <C> Gamma"

# After 300 idle seconds the screen blanks; Space brings the menu back.
wait_for 20 shows start "Press <Space> to restore screen for QelMenu:" || fail "the screen never blanked"
tm send-keys -t start Space
check "Space after blanking brings the menu back" wait_shows start "Press the <KEY>"
tm send-keys -t start Escape
check "Esc ends the shell" wait_ended "$d" 0

# A key with commands: QELPASS.DAT, the launcher runs them, and qelmenu
# comes back to the same menu without the banner; then the same from
# sub-menu K; Esc deletes QELPASS.DAT.
d=$(make_case handoff)
put_menu "$d" "L:echo ran >>'$d/ran'; pwd -P >>'$d/ran',," "K:[MENU],K,K"
put_select "$d/MENU/QELMENUK.SEL" 'QELMENU,C:\MENU,MENU' "A:echo in K >>'$d/ranK',," '*:[MENU],.,.'
mapfile -t lines < <(menu_lines "MENU K")
put_display "$d/MENU/QELMENUK.DAT" "${lines[@]}"
run_menu "$d"
wait_shows handoff "MAIN MENU" || fail "qelmenu did not start"
tm send-keys -t handoff l
wait_for 10 test -f "$d/ran" || fail "the launcher did not run the command"
check "the command ran in the menu directory" [ "$(sed -n 2p "$d/ran" 2>/dev/null)" = "$d/MENU" ]
expected=$(printf 'C:\\MENU,MENU,\r\nQELMENU.SEL,QELMENU.DAT,\r\n%s,,\r\n' "echo ran >>'$d/ran'; pwd -P >>'$d/ran'")
check "QELPASS.DAT holds the menu and the entry's commands" [ "$(cat "$d/MENU/QELPASS.DAT")" = "$expected" ]
wait_shows handoff "MAIN MENU" || fail "qelmenu did not come back"
check "back from the launcher: the main menu without the banner" bash -c "! tmux -L '$TMUX_SOCKET' capture-pane -p -t handoff | grep -qF 'QelMenu Version'"
tm send-keys -t handoff k
wait_shows handoff "MENU K" || fail "K did not open sub-menu K"
tm send-keys -t handoff a
wait_for 10 test -f "$d/ranK" || fail "the launcher did not run K's command"
check "QELPASS.DAT names sub-menu K" [ "$(sed -n 2p "$d/MENU/QELPASS.DAT" | tr -d '\r')" = "QELMENUK.SEL,QELMENUK.DAT," ]
check "qelmenu comes back to sub-menu K" wait_shows handoff "MENU K"
check "the exec chain is one process: qelmenu has not ended" bash -c "! grep -q ended '$d/log' 2>/dev/null"
tm send-keys -t handoff Escape
wait_ended "$d" 0 || fail "Esc did not end qelmenu"
check "Esc deletes QELPASS.DAT" [ ! -e "$d/MENU/QELPASS.DAT" ]
tm kill-session -t handoff
run_menu "$d"
check "the next start from DOS shows the banner and the main menu" wait_shows handoff "QelMenu Version 5.9"
check "... the main menu" wait_shows handoff "MAIN MENU"

# X,C:\,MENU: MenuPath ends with a backslash. Drive D and path TOOLS\MENU
# are stored in the select file, which is now the menu directory's.
d=$(make_case path)
put_menu "$d" "A:echo a >'$d/ranA',,"
sed -i '1s/.*/X,C:\\,MENU\r/' "$d/MENU/QELMENU.SEL"
mkdir -p "$d/d/TOOLS/MENU"
mapfile -t lines < <(menu_lines "TOOLS MENU")
put_display "$d/d/TOOLS/MENU/QELMENU.DAT" "${lines[@]}"
run_menu "$d" QEL_DRIVES="C=$d;D=$d/d"
wait_shows path "< QELMENU path definition incomplete! >" || fail "no path message"
check "the message is on row 18" wait_for 5 bash -c "tmux -L '$TMUX_SOCKET' capture-pane -p -t path | sed -n 18p | grep -qF 'path definition incomplete'"
check "the drive prompt is on row 20, column 5" wait_for 10 row_is path 20 "     Current Drive: C:"
tm send-keys -t path d
wait_shows path " Current file path: D:\\" || fail "no path prompt after the drive"
tm send-keys -t path -l 'TOOLS\MENU'
tm send-keys -t path Enter
check "the menu of D:\\TOOLS\\MENU is shown" wait_shows path "TOOLS MENU"
check "its select file's first line holds the new path definition" \
  [ "$(first_line "$d/d/TOOLS/MENU/QELMENU.SEL")" = 'X,D:\TOOLS\MENU,TOOLS\MENU' ]
tm send-keys -t path a
check "the menu works from there" wait_for 10 test -f "$d/ranA"
check "... in D:\\TOOLS\\MENU" wait_for 10 test -f "$d/d/TOOLS/MENU/QELPASS.DAT"

# Esc at the drive prompt ends the program.
d=$(make_case escdrive)
run_menu "$d"
wait_shows escdrive "Current Drive:" || fail "no drive prompt without a select file"
tm send-keys -t escdrive Escape
wait_shows escdrive "Current file path:" || fail "no path line after Esc"
tm send-keys -t escdrive Escape
check "Esc at the drive prompt ends qelmenu" wait_ended "$d" 0

# Sub-menu Q/Q made from the installed templates: Q at column 77 of line 2,
# both file-created messages.
d=$(make_case submenu)
put_menu "$d" "Q:[MENU],Q,Q"
cp "$DATA/QELMENU_.SEL" "$DATA/QELMENU_.DAT" "$d/MENU/"
run_menu "$d"
wait_shows submenu "MAIN MENU" || fail "qelmenu did not start"
tm send-keys -t submenu q
check "both file-created messages on row 25" \
  wait_shows submenu "[ QELMENUQ.SEL file created! ] [ QELMENUQ.DAT file created! ]"
check "QELMENUQ.DAT has Q in column 77 of line 2" [ "$(sed -n 2p "$d/MENU/QELMENUQ.DAT" | cut -b77)" = "Q" ]
check "the screen shows Q in column 77 of row 2" [ "$(char_at submenu 2 77)" = "Q" ]
check "QELMENUQ.SEL gets the current path definition" [ "$(first_line "$d/MENU/QELMENUQ.SEL")" = 'QELMENU,C:\MENU,MENU' ]

# The parenthesis found first marks (A) and (B); <C> stays plain.
d=$(make_case paren)
put_select "$d/MENU/QELMENU.SEL" 'QELMENU,C:\MENU,MENU'
put_display "$d/MENU/QELMENU.DAT" "$BAR" "|                              PARENTHESES" "$BAR" "|     (A) Editor    (B) Mail" "|     <C> Calendar" "$BAR"
run_menu "$d"
wait_shows paren "PARENTHESES" || fail "qelmenu did not start"
a_fg=$(fg_at paren 4 8) open_fg=$(fg_at paren 4 7)
check "A and B in the highlight colour" [ "$a_fg/$(fg_at paren 4 22)" = "255;255;0/255;255;0" ]
check "the parenthesis in the menu colour" [ "$open_fg" = "0;255;255" ]
check "C between angle brackets is not highlighted" [ "$(fg_at paren 5 8)" = "$open_fg" ]

# The minus key runs its listing in place: the normal screen and the output
# while it runs, the shell still loaded, then the whole menu again.
d=$(make_case minus)
mkfifo "$d/go"
put_menu "$d" "-_:stty -a >'$d/stty'; ls -l; read -r _ <'$d/go',,"
run_menu "$d"
wait_shows minus "MAIN MENU" || fail "qelmenu did not start"
tm send-keys -t minus -- -
check "the listing is shown" wait_shows minus "QELMENU.SEL"
check "on the normal screen" [ "$(pane minus '#{alternate_on}')" = 0 ]
check "in cooked mode with echo" grep -qE '(^| )icanon .*(^| )echo( |$)' "$d/stty"
check "without a hand-off" [ ! -e "$d/MENU/QELPASS.DAT" ]
timeout 10 sh -c "echo >'$d/go'" || fail "the listing did not wait for its end"
check "then the whole menu is drawn again" wait_for 10 row_is minus 1 "$BAR"
check "on the alternate screen" [ "$(pane minus '#{alternate_on}')" = 1 ]
check "with the title rows" shows minus "MAIN MENU"
tm send-keys -t minus Escape
check "the shell stayed loaded and ends with Esc" wait_ended "$d" 0

# A left click on a bracketed key selects it (raw SGR press and release at
# row 5, column 23: B).
d=$(make_case click)
put_menu "$d" "B:touch '$d/clicked',,"
run_menu "$d"
wait_shows click "MAIN MENU" || fail "qelmenu did not start"
tm send-keys -t click -H 1b 5b 3c 30 3b 32 33 3b 35 4d 1b 5b 3c 30 3b 32 33 3b 35 6d
check "a left click on B runs B's command" wait_for 10 test -f "$d/clicked"

# A key typed while the shell starts is acted on before the menu is drawn:
# the display file is never read, so its absence does not matter.
d=$(make_case typeahead)
put_menu "$d" "C:touch '$d/typed',,"
rm "$d/MENU/QELMENU.DAT"
# The shell waits on a pipe before it starts qelmenu; the key is let in
# first, and the terminal's echo of it shows that it is waiting there.
mkfifo "$d/go"
start_session typeahead env QEL_DRIVES="C=$d" QEL_SOUND=off QEL_CLOCK=2026-12-20T10:00:00 sh -c \
  "read -r _ <'$d/go'; cd '$d/MENU' && ./qelmenu; echo \"qelmenu ended \$?\" >>'$d/log'; $HOLD_PANE"
tm send-keys -t typeahead c
wait_for 10 shows typeahead c || fail "the typed key never reached the terminal"
timeout 10 sh -c "echo >'$d/go'" || fail "the session never waited to start qelmenu"
check "the key typed during start-up ran C's command" wait_for 10 test -f "$d/typed"

# Bad menu files never crash or hang the shell: each run ends with Esc (at
# the drive prompt, in the path line or in the key loop).
# mk_bad NAME: a case whose menu directory is then $d.
mk_bad() {
  make_case "$1" >/dev/null
  d=$TMP/$1/MENU
}
good_display() { mapfile -t lines < <(menu_lines "BAD"); put_display "$1" "${lines[@]}"; }
good_select() { put_select "$1" 'QELMENU,C:\MENU,MENU' "A:true,,"; }
binary() { for i in $(seq 0 255); do printf "\\$(printf %03o "$i")"; done; }
megabyte() { head -c 1048576 /dev/zero | tr '\0' "$1"; }

mk_bad binsel && binary >"$d/QELMENU.SEL" && good_display "$d/QELMENU.DAT"
mk_bad bindat && good_select "$d/QELMENU.SEL" && binary >"$d/QELMENU.DAT"
mk_bad cutsel && good_select "$d/x" && head -c 300 "$d/x" >"$d/QELMENU.SEL" && rm "$d/x" && good_display "$d/QELMENU.DAT"
mk_bad cutdat && good_select "$d/QELMENU.SEL" && printf '%s\r\n' "$BAR" "| cut" >"$d/QELMENU.DAT"
mk_bad hugesel && { printf 'QELMENU,C:\\MENU,MENU\r\n'; megabyte x; printf '\r\n'; } >"$d/QELMENU.SEL" && good_display "$d/QELMENU.DAT"
mk_bad hugedat && good_select "$d/QELMENU.SEL" && { printf '|  <A> '; megabyte '<'; printf '\r\n<*>\r\n'; } >"$d/QELMENU.DAT"
mk_bad nofiles
# waiting NAME BEFORE: the shell has ended, or its screen has changed from
# BEFORE and shows it waiting for a key (the drive prompt, the path line or
# a menu).
waiting() {
  ended "$d" && return
  local screen
  screen=$(screen_of "$1")
  [ "$screen" != "$2" ] && grep -qE 'Current Drive:|Current file path:|<A>' <<<"$screen"
}
for name in binsel bindat cutsel cutdat hugesel hugedat nofiles; do
  d=$TMP/$name
  run_menu "$d"
  before=
  for i in 1 2 3 4 5; do
    wait_for 10 waiting "$name" "$before" || break
    before=$(screen_of "$name")
    tm send-keys -t "$name" Escape
    wait_for 3 ended "$d" && break
  done
  check "$name: the shell never crashes or hangs, Esc ends it" ended "$d" 0
done

finish
