#!/usr/bin/env bash
# The DOS command help end to end: the real qelmenu in tmux at 80x25 with
# the installed QELBASE.HLP; F2 in a command field of Alt with a key, a
# command picked from the index, its syntax appended to the field and saved.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/menu_lib.sh"

INDEX_PROMPT="Use cursor keys or mouse to select command.  Press <Enter> to view:"
PAGE_PROMPT="Use cursor keys to scroll, <Esc> for Index, or <Enter> to select:"

entry_is() { [ "$(grep -aF "$2," "$1" | tr -d '\r')" = "$3" ]; }

d=$(make_case help)
put_menu "$d"
cp "$(dirname "$0")/../../data/QELBASE.HLP" "$d/MENU/"
run_menu "$d"
wait_shows help "Press the <KEY>" || fail "qelmenu did not show its menu"

tm send-keys -t help M-a
wait_row_has help 9 "<A>  Command(1): " || fail "Alt-A did not open the command field"
wait_for 10 row_has help 9 "░" || fail "the field was not drawn"
tm send-keys -t help -l "pwd >'$d/ran'; "
tm send-keys -t help F2
check "F2 shows the index with its prompt" wait_row_has help 25 "$INDEX_PROMPT"
check "the index names the commands" row_has help 5 "cd         [DIRECTORY]"
# pwd: the right column's sixth name.
tm send-keys -t help Right Down Down Down Down Down Enter
check "Enter opens the page in its frame" wait_row_has help 25 "$PAGE_PROMPT"
check "the page begins with the syntax" row_has help 4 "pwd"
check "the page's title" row_has help 2 "DOS COMMANDS"
tm send-keys -t help Escape
check "Esc on the page goes back to the index" wait_row_has help 25 "$INDEX_PROMPT"
tm send-keys -t help Enter
wait_row_has help 25 "$PAGE_PROMPT" || fail "the page did not open again"
tm send-keys -t help Enter
check "the syntax is appended to the field" wait_row_has help 9 "<A>  Command(1): pwd >'$d/ran'; pwd"
tm send-keys -t help Enter
wait_for 10 row_has help 9 "Command(2): " || fail "command 2's field did not come"
tm send-keys -t help Enter
wait_for 10 row_has help 9 "Command(3): " || fail "command 3's field did not come"
tm send-keys -t help Enter
check "the command is saved with the entry" wait_for 10 entry_is "$d/MENU/QELMENU.SEL" "<A>" "<A>,pwd >'$d/ran'; pwd,,"
tm send-keys -t help Escape
wait_for 10 row_is help 11 "" || fail "Esc did not leave the display editor"
tm send-keys -t help a
check "the entry runs through the launcher" wait_for 10 test -f "$d/ran"
wait_shows help "Press the <KEY>" || fail "qelmenu did not come back from the launcher"
tm send-keys -t help Escape
check "qelmenu ends" wait_ended "$d" 0

finish
