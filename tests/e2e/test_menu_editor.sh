#!/usr/bin/env bash
# The menu editor end to end: the real qelmenu in tmux at 80x25 with real
# menu files. Ctrl-M goes in as the kitty protocol's bytes, since tmux sends
# Ctrl-M as Enter; the edited files are read back by a fresh qelmenu.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/menu_lib.sh"

CTRL_M=(-H 1b 5b 31 30 39 3b 35 75)
EDITOR_PROMPT="  Use <Insert>/<Delete> add/remove line, <R>etrieve, <E>dit, or <Esc> to quit:"
PROMPT_BG="0;170;170"  # colour entry 2 (Prompts/Messages)
MENU_BG="0;0;170"      # colour entry 1 (Menu displays)

# entry_is FILE LABEL LINE: the select file's line of that entry.
entry_is() { [ "$(grep -aF "$2," "$1" | tr -d '\r')" = "$3" ]; }
# field_waits NAME J: command J's field is drawn and waits for typing.
field_waits() { row_has "$1" 9 "Command($2): "; }
# edit_commands NAME TEXT1 TEXT2 TEXT3: the three fields typed, each accepted.
edit_commands() {
  local name=$1 j=1 text
  shift
  for text in "$@"; do
    wait_for 10 field_waits "$name" $j || fail "command $j's field did not come"
    # The field is drawn once the editor has emptied the keyboard buffer.
    wait_for 10 row_has "$name" 9 "░" || fail "command $j's field was not drawn"
    [ -n "$text" ] && tm send-keys -t "$name" -l "$text"
    tm send-keys -t "$name" Enter
    j=$((j + 1))
  done
}
# numbered N: display lines "|  line 01" to N.
numbered() { for i in $(seq -f '%02g' 1 "$1"); do echo "|  line $i"; done; }

d=$(make_case edit)
put_menu "$d"
run_menu "$d"
wait_shows edit "Press the <KEY>" || fail "qelmenu did not show its menu"

tm send-keys -t edit M-1
check "Alt-1 asks about the <!> key with N as the default" \
  wait_for 10 row_is edit 11 "     Do you want the <!> key (y/N)?"
tm send-keys -t edit y
check "y edits the commands of <!>" wait_row_has edit 9 "<!>  Command(1): "
edit_commands edit 'echo one,two' '' ''
check "the display editor follows" wait_row_has edit 11 "$EDITOR_PROMPT"
check "the comma is stored as a semicolon" entry_is "$d/MENU/QELMENU.SEL" "<!>" "<!>,echo one;two,,"
tm send-keys -t edit Escape
check "the comma message flashes on the menu drawn next" \
  wait_row_has edit 25 "< Commas cannot be used in commands! >"

# A key that comes while the message still flashes only ends the flashing,
# so Alt-8 is sent again until its question shows (a second one at the
# question is no answer and is ignored).
alt8_asks() {
  local try
  for try in 1 2 3; do
    tm send-keys -t edit M-8
    wait_for 3 row_is edit 11 "     Do you want the <*> key (y/N)?" && return 0
  done
  return 1
}
check "Alt-8 asks about the <*> key" alt8_asks
tm send-keys -t edit Escape
check "Esc at the question goes back to the menu" wait_for 10 row_is edit 11 ""

tm send-keys -t edit M-q
edit_commands edit '[menu]' 'ab' 'bc'
wait_row_has edit 11 "$EDITOR_PROMPT" || fail "no display editor after the commands of Q"
check "[menu] with a and b is stored as [MENU], A, B" entry_is "$d/MENU/QELMENU.SEL" "<Q>" "<Q>,[MENU],A,B"
tm send-keys -t edit Escape
wait_for 10 row_is edit 11 "" || fail "Esc did not leave the display editor"

tm send-keys -t edit "${CTRL_M[@]}"
check "Ctrl-M asks for the key of the new menu" \
  wait_row_has edit 11 "Press <KEY> to be used to select the new menu:"
# ";" is no label's key: the question comes again, and Q is taken.
tm send-keys -t edit ';'
tm send-keys -t edit q
check "after a key no label shows, Q is asked for its files' key" \
  wait_row_has edit 11 "Press <KEY> to be used for the menu files, use <.> for Main Menu:"
tm send-keys -t edit Escape
check "Esc there gives the keys . and ." wait_for 10 entry_is "$d/MENU/QELMENU.SEL" "<Q>" "<Q>,[MENU],.,."
wait_row_has edit 11 "$EDITOR_PROMPT" || fail "no display editor after Ctrl-M"
check "the display editor selects Q's row, row 6" [ "$(bg_at edit 6 2)/$(bg_at edit 5 2)" = "$PROMPT_BG/$MENU_BG" ]
tm send-keys -t edit Escape
wait_for 10 row_is edit 11 "" || fail "Esc did not leave the display editor"
tm send-keys -t edit Escape
wait_ended "$d" 0 || fail "Esc did not end qelmenu"

tm kill-session -t edit
run_menu "$d"
wait_shows edit "Press the <KEY>" || fail "qelmenu did not start again"
tm send-keys -t edit M-1
wait_for 10 row_is edit 11 "     Do you want the <!> key (y/N)?" || fail "Alt-1 did not ask again"
tm send-keys -t edit y
check "a fresh qelmenu reads the edited command" wait_row_has edit 9 "<!>  Command(1): echo one;two"
tm send-keys -t edit Escape
check "Esc in a command field cancels" wait_row_has edit 25 "< Change Canceled! >"
tm kill-session -t edit

# Ctrl-E on 20 lines starts on row 17: Delete on row 12, Ctrl-R on row 5.
d=$(make_case move)
put_menu "$d"
mapfile -t lines < <(numbered 20)
printf '%s\n' "${lines[@]}" "<*>" "kept behind the marker" | crlf >"$d/MENU/QELMENU.DAT"
run_menu "$d"
wait_shows move "line 20" || fail "qelmenu did not show the 20-line menu"
tm send-keys -t move C-e
wait_row_has move 21 "$EDITOR_PROMPT" || fail "Ctrl-E did not open the display editor"
check "Ctrl-E selects row 17" [ "$(bg_at move 17 2)/$(bg_at move 16 2)" = "$PROMPT_BG/$MENU_BG" ]
tm send-keys -t move -N 5 Up
check "Up five times selects row 12" wait_for 10 eval '[ "$(bg_at move 12 2)" = "$PROMPT_BG" ]'
tm send-keys -t move DC
check "Delete takes row 12 out" wait_for 10 row_is move 12 "|  line 13"
tm send-keys -t move -N 7 Up
tm send-keys -t move C-r
check "Ctrl-R on row 5 puts it back there" wait_for 10 row_is move 5 "|  line 12"
tm send-keys -t move Enter
wait_for 10 row_is move 21 "" || fail "Enter did not leave the display editor"
expected=$( (numbered 4; echo "|  line 12"; numbered 11 | tail -n 7; numbered 20 | tail -n 8
  echo "<*>"; echo "kept behind the marker") | crlf)
check "Enter writes the moved line, the marker and the line behind it" \
  [ "$(cat "$d/MENU/QELMENU.DAT")" = "$expected" ]
tm send-keys -t move Escape
wait_ended "$d" 0 || fail "Esc did not end qelmenu"
tm kill-session -t move
run_menu "$d"
check "a fresh qelmenu shows the moved line on row 5" wait_for 10 row_is move 5 "|  line 12"
check "... and line 11 on row 12" row_is move 12 "|  line 11"
tm kill-session -t move

# Esc after inserts writes nothing and leaves the menu as its file has it.
d=$(make_case esc)
put_menu "$d"
cp "$d/MENU/QELMENU.DAT" "$TMP/esc_before"
run_menu "$d"
wait_shows esc "Press the <KEY>" || fail "qelmenu did not show its menu"
tm send-keys -t esc C-e IC IC
wait_row_has esc 13 "$EDITOR_PROMPT" || fail "two inserts did not move the prompt to row 13"
tm send-keys -t esc Escape
check "Esc leaves the display editor" wait_for 10 row_is esc 13 ""
check "Esc after inserts writes nothing" cmp -s "$TMP/esc_before" "$d/MENU/QELMENU.DAT"
check "the menu is drawn as its file has it" row_is esc 10 "$BAR"
tm kill-session -t esc

# Slot 50 is the display file's last line: an insert is refused, no line lost.
d=$(make_case full)
put_menu "$d"
mapfile -t lines < <(numbered 20)
printf '%s\n' "${lines[@]}" "<*>" $(seq -f 'kept%02g' 1 29) | crlf >"$d/MENU/QELMENU.DAT"
cp "$d/MENU/QELMENU.DAT" "$TMP/full_before"
run_menu "$d"
wait_shows full "line 20" || fail "qelmenu did not show the 20-line menu"
tm send-keys -t full C-e IC Enter
check "an insert past slot 50 is refused with a note" \
  wait_row_has full 25 "< No room for another line in QELMENU.DAT! >"
check "the file keeps all its 50 lines" cmp -s "$TMP/full_before" "$d/MENU/QELMENU.DAT"
tm kill-session -t full

# A save that fails on a read-only disk keeps the old file and says so.
d=$TMP/ro
if ! small_disk "$d/MENU"; then
  echo "skip - failed save: mounting a tmpfs is not permitted here"
else
  ln -s "$QEL_BIN_DIR/qelmenu" "$d/MENU/qelmenu"
  put_menu "$d"
  cp "$d/MENU/QELMENU.SEL" "$TMP/ro_before"
  run_menu "$d"
  wait_shows ro "Press the <KEY>" || fail "qelmenu did not start on the tmpfs"
  mount -o remount,ro "$d/MENU"
  tm send-keys -t ro M-a
  edit_commands ro 'new' '' ''
  wait_row_has ro 11 "$EDITOR_PROMPT" || fail "no display editor after the commands"
  tm send-keys -t ro Escape
  check "a failed save says so" wait_row_has ro 25 "< QELMENU.SEL could not be saved! >"
  check "the old select file stays" cmp -s "$TMP/ro_before" "$d/MENU/QELMENU.SEL"
  tm kill-session -t ro
  release_disk "$d/MENU" || fail "the tmpfs could not be unmounted"
fi

finish
