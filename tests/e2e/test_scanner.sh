#!/usr/bin/env bash
# The scanner end to end: the real qelmenu in tmux at 80x25, Tab on the
# ten-line menu (the window from row 5, the highlighted line on row 10),
# dialling into a Hayes modem peer on a pseudo-terminal that records every
# byte, editing saved on Esc, and both error paths.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/menu_lib.sh"

INSTRUCTIONS="Use cursor or key to find, <F1> for help, <Tab> to edit, <Esc> to exit:"
DIAL_PROMPT="Press any <KEY> to cancel call or talk on telephone."

mkdir -p "$TMP/modem"
python3 "$(dirname "$0")/modem_peer.py" "$TMP/modem" 240 &
peer=$!
trap 'kill "$peer" 2>/dev/null; cleanup' EXIT
wait_for 10 test -f "$TMP/modem/port" || fail "the modem peer did not start"
port=$(cat "$TMP/modem/port")
received_is() { [ "$(od -An -c "$TMP/modem/received" 2>/dev/null | tr -s ' \n' ' ')" = "$(printf '%s' "$1" | od -An -c | tr -s ' \n' ' ')" ]; }
highlighted() { row_has "$1" 10 "$2"; }

d=$(make_case scan)
put_menu "$d"
printf '%s\n' "NAME          TELEPHONE" "----" "Adams 555-1234" "Baker 555-9876" \
  "Somebody with a long name 555-4321" "Carter 555-0000" "<END>" | crlf >"$d/MENU/QELMENU.SCN"
# The system clock: on the virtual one the waits between keys would run
# past the idle blanker's five minutes.
run_menu "$d" QEL_COM2="$port" QEL_CLOCK=
wait_shows scan "Press the <KEY>" || fail "qelmenu did not show its menu"

tm send-keys -t scan Tab
check "Tab opens the scanner" wait_row_has scan 6 "$INSTRUCTIONS"
check "its title on row R - 5" row_has scan 5 "[ SCANNER ]"
check "the first entry on row R, the header above it" \
  eval 'highlighted scan "Adams 555-1234" && row_has scan 8 "NAME          TELEPHONE" && row_has scan 9 "----"'
tm send-keys -t scan b
check "a letter finds the next line that begins with it" wait_for 10 highlighted scan "Baker 555-9876"
tm send-keys -t scan Up
check "Up goes back a line" wait_for 10 highlighted scan "Adams 555-1234"

tm send-keys -t scan BSpace
check "Backspace dials the digits" wait_for 10 received_is $'ATDT 5551234\r\n'
check "and asks for a key over the instruction line" wait_row_has scan 6 "$DIAL_PROMPT"
tm send-keys -t scan x
check "the key hangs up" wait_for 10 received_is $'ATDT 5551234\r\nATH\r\n'
check "the instruction line is back" wait_row_has scan 6 "$INSTRUCTIONS"

tm send-keys -t scan S
wait_for 10 highlighted scan "Somebody with a long name" || fail "S did not find the long line"
tm send-keys -t scan BSpace
wait_row_has scan 6 "$DIAL_PROMPT" || fail "no prompt for the second call"
tm send-keys -t scan Enter
check "digits after column 25 are not dialled" \
  wait_for 10 received_is $'ATDT 5551234\r\nATH\r\nATDT \r\nATH\r\n'

tm send-keys -t scan Home Tab
wait_for 10 row_has scan 6 "Press <F1> for help,  <Esc> to cancel," || fail "Tab did not start the edit"
wait_for 10 row_has scan 10 "░" || fail "the field was not drawn"
tm send-keys -t scan End
tm send-keys -t scan -l " (dentist)"
tm send-keys -t scan Enter
check "the edited line is shown" wait_for 10 highlighted scan "Adams 555-1234 (dentist)"
tm send-keys -t scan Down Delete
check "Delete removes the line" wait_for 10 highlighted scan "Somebody with a long name"
tm send-keys -t scan Down C-r
check "Ctrl-R puts it back at the highlight" wait_for 10 highlighted scan "Baker 555-9876"
tm send-keys -t scan Insert
check "Insert says blank lines are not saved" wait_row_has scan 10 "< Blank lines are not saved. >"
tm send-keys -t scan Escape
check "Esc leaves the scanner" wait_for 10 row_is scan 10 "$BAR"
expected=$(printf '%s\r\n' "NAME          TELEPHONE" "----" "Adams 555-1234 (dentist)" \
  "Somebody with a long name 555-4321" "Baker 555-9876" "Carter 555-0000" "<END>" | od -An -c)
check "the changes are saved without the blank line" \
  wait_for 10 eval '[ "$(od -An -c "$d/MENU/QELMENU.SCN")" = "$expected" ]'
tm send-keys -t scan Escape
check "qelmenu ends" wait_ended "$d" 0

# No modem: the port cannot be opened.
n=$(make_case nomodem)
put_menu "$n"
cp "$d/MENU/QELMENU.SCN" "$n/MENU/QELMENU.SCN"
run_menu "$n" QEL_COM2="$TMP/no-such-port"
wait_shows nomodem "Press the <KEY>" || fail "qelmenu did not show its menu"
tm send-keys -t nomodem Tab
wait_row_has nomodem 6 "$INSTRUCTIONS" || fail "Tab did not open the scanner"
tm send-keys -t nomodem Insert
wait_row_has nomodem 6 "$INSTRUCTIONS" || fail "the scanner did not come back from Insert"
tm send-keys -t nomodem BSpace
check "a port that does not open is reported" wait_row_has nomodem 25 "< Telephone Modem not active on COM2! >"
check "the menu is drawn again" wait_for 10 row_is nomodem 10 "$BAR"
check "the scanner left without saving" cmp -s "$d/MENU/QELMENU.SCN" "$n/MENU/QELMENU.SCN"

# The program's own terminal as COM2: no modem; the modem's commands never
# reach the screen and the keys still work.
t=$(make_case owntty)
put_menu "$t"
cp "$d/MENU/QELMENU.SCN" "$t/MENU/QELMENU.SCN"
run_menu "$t" QEL_COM2=/dev/tty
wait_shows owntty "Press the <KEY>" || fail "qelmenu did not show its menu"
tm send-keys -t owntty Tab
wait_row_has owntty 6 "$INSTRUCTIONS" || fail "Tab did not open the scanner"
tm send-keys -t owntty BSpace
check "/dev/tty is refused as COM2" wait_row_has owntty 25 "< Telephone Modem not active on COM2! >"
check "no modem command reached the screen" eval '! shows owntty "ATDT"'
check "the menu is drawn again" wait_for 10 row_is owntty 10 "$BAR"
tm send-keys -t owntty Tab
check "and still takes keys" wait_row_has owntty 6 "$INSTRUCTIONS"

# No card file.
m=$(make_case nofile)
put_menu "$m"
run_menu "$m"
wait_shows nofile "Press the <KEY>" || fail "qelmenu did not show its menu"
tm send-keys -t nofile Tab
check "a missing card file is reported" \
  wait_row_has nofile 25 "SCAN FILE 'C:\\MENU\\QELMENU.SCN' CORRUPT OR MISSING!"
check "and the scanner does not open" eval '! row_has nofile 5 "[ SCANNER ]"'

finish
