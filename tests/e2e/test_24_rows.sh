#!/usr/bin/env bash
# The suite in a terminal of 80x24, the size most terminals open at: every
# screen shows rows 2-25 on the terminal's rows 1-24 (row 1 is the top edge
# of the banner's frame) with its key hints and footer readable, rows 1-24
# while row 1 holds more; clicks are taken a row down; resized to 80x25 the
# whole screen comes back and at 79x24 the request for room stands. The
# starter menu of qelmenu --new, the real exec chain to the calendar.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/menu_lib.sh"
. "$(dirname "$0")/calendar_lib.sh"

EDGE="╔$(printf '═%.0s' {1..78})╗"
EDIT_FOOTER="[ Press <F1> for help, <Enter> when correct, <Esc> to cancel edit ]"

# press NAME KEY TEXT: the key alone, then the screen shows the text.
press() {
  tm send-keys -t "$1" "$2"
  wait_shows "$1" "$3" || fail "$1: $2 did not show '$3'"
}
# click NAME ROW COL: a left press and release at the terminal's row and column.
click() {
  local end
  for end in M m; do tm send-keys -t "$1" -H $(printf '\e[<0;%d;%d%s' "$3" "$2" "$end" | od -An -tx1); done
}
not_shows() { ! shows "$@"; }
# up NAME N: Up N times, each taken before the next (keys at once are a flood).
up() {
  local i
  for ((i = 0; i < $2; i++)); do
    tm send-keys -t "$1" Up
    wait_for 10 input_taken "$1"
  done
}
# The terminal's first row is the screen's row 2 (or row 1 when said).
shows_row_two() { row_has "$1" 1 "$2" && ! row_is "$1" 1 "$EDGE"; }

# start NAME DIR PROGRAM [VAR=VALUE...]: ./PROGRAM of DIR in an 80x24
# session; its end is logged in DIR/log.
start() {
  local name=$1 dir=$2 program=$3
  shift 3
  tm -f /dev/null new-session -d -s "$name" -x 80 -y 24 env QEL_DRIVES="C=$d" QEL_SOUND=off \
    PATH="$QEL_BIN_DIR:$PATH" "$@" sh -c "cd '$dir' && ./$program; echo \"ended \$?\" >>'$dir/log'; $HOLD_PANE"
}
ended() { grep -q "ended 0" "$1/log" 2>/dev/null; }

d=$(make_case short)
env QEL_DRIVES="C=$d" "$QEL_BIN_DIR/qelmenu" --new "$d/MENU" >/dev/null || fail "qelmenu --new failed"
TITLE="Q E L   D E S K T O P"

# The menu on the system clock, so that its idle blanker waits its real 300 s.
start menu "$d/MENU" qelmenu
wait_shows menu "Press the <KEY> of your choice:" || fail "qelmenu did not show its menu at 80x24"
check "the menu's top row is the screen's row 2, the date and title" shows_row_two menu "$TITLE"
check "the key hints stay readable" row_has menu 15 "F1 Help     Tab Scanner     Shift-Tab Colours     Esc Leave the menu"
check "the banner of row 25 is on the last row" row_has menu 24 "QelMenu Version 5.9"

press menu F1 "< Press any <KEY> to continue >"
check "the help window is whole" shows menu "[ HELP WINDOW ]"
check "... beside the mouse help" wait_shows menu "[Left] & [Right] is <Esc>."
press menu x "Press the <KEY> of your choice:"

press menu Tab "[ SCANNER ]"
check "the scanner's key hints" shows menu "Use cursor or key to find, <F1> for help, <Tab> to edit, <Esc> to exit:"
press menu F1 "<Backspace> to dial telephone"
tm send-keys -t menu Escape
wait_for 10 not_shows menu "[ SCANNER ]" || fail "Esc did not close the scanner"

press menu BTab "[ COLORS ]"
check "the colour screen's prompt" shows menu "Press <KEY> for section:"
press menu Escape "Press the <KEY> of your choice:"

# The menu editor, its help, the command help and a page of it.
press menu M-c "Press <F1> Help, <F2> get DOS command, or <ENTER> when Command is correct:"
check "the command being edited" shows menu "<C>  Command(1): qelcldr"
press menu F1 "<Alt-###>    Types ASCII character (001-255)    <Esc> to cancel edit"
check "the edit help window" shows menu "[ EDIT HELP WINDOW ]"
press menu F2 "Use cursor keys or mouse to select command.  Press <Enter> to view:"
check "the command help's prompt is on the last row" row_has menu 24 "Press <Enter> to view:"
check "its title row is on top" shows_row_two menu "DOS COMMANDS"
press menu Enter "Use cursor keys to scroll, <Esc> for Index, or <Enter> to select:"
press menu Escape "Press <Enter> to view:"
press menu Escape "<C>  Command(1): qelcldr"

# The three commands taken as they are lead to the display editor on C's
# line, row 5; the top line highlighted is row 1, shown instead of row 25.
tm send-keys -t menu Enter
wait_shows menu "Command(2):" || fail "Enter did not take command 1"
tm send-keys -t menu Enter
wait_shows menu "Command(3):" || fail "Enter did not take command 2"
press menu Enter "Use <Insert>/<Delete> add/remove line, <R>etrieve, <E>dit, or <Esc> to quit:"
check "the display editor starts with rows 2-25" shows_row_two menu "$TITLE"
up menu 4
check "with the top line highlighted the terminal shows row 1" wait_for 10 row_is menu 1 "$EDGE"
check "... and the editor's prompt" shows menu "<R>etrieve, <E>dit, or <Esc> to quit:"
tm send-keys -t menu Down
check "a line further down: rows 2-25 again" wait_for 10 shows_row_two menu "$TITLE"
press menu Escape "Press the <KEY> of your choice:"

# Resized without a restart: the whole screen at 80x25, rows 2-25 again at
# 80x24, the request for room at 79x24 with keys dropped.
tm resize-window -t menu -x 80 -y 25
check "at 80x25 the top edge is back" wait_for 10 row_is menu 1 "$EDGE"
check "... and the prompt below the menu" row_has menu 17 "Press the <KEY> of your choice:"
tm resize-window -t menu -x 80 -y 24
check "back at 80x24, rows 2-25" wait_for 10 shows_row_two menu "$TITLE"
tm resize-window -t menu -x 79 -y 24
check "at 79x24 the request for room" \
  wait_shows menu "QEL needs a terminal of at least 80x24 (now 79x24): please enlarge it"
tm send-keys -t menu F1
wait_for 10 input_taken menu
tm resize-window -t menu -x 80 -y 24
check "at 80x24 again the menu" wait_for 10 shows_row_two menu "$TITLE"
check "the key typed while the request showed did nothing" not_shows menu "HELP WINDOW"

# A click on the key C (screen row 5, column 8: the terminal's row 4) starts
# the calendar through the launcher; its end brings the menu back.
click menu 4 8
check "a click on C starts the calendar, which asks the span" \
  wait_shows menu "Do you want <2>, <3>, or <4> year span:"
check "the calendar's banner row on top" shows_row_two menu "QelCalendar"
tm send-keys -t menu 3
check "its month display's footer on the last row" wait_for 10 row_is menu 24 "$MONTH_FOOTER"
tm send-keys -t menu Escape
check "the closing question on the last row" wait_for 10 row_has menu 24 "Are you finished with QelCalendar  (Y/n)?"
tm send-keys -t menu y
check "the calendar ends and the menu comes back with rows 2-25" \
  wait_for 10 shows_row_two menu "$TITLE"
tm send-keys -t menu Escape
check "Esc ends the menu" wait_for 10 ended "$d/MENU"

# The calendar on a virtual clock of Monday 21 December 2026, with the
# starter schedule the installation gives.
mkdir -p "$d/CAL"
cp "$QEL_BIN_DIR/../share/qel/QELCLDR.SKD" "$d/CAL/"
ln -s "$QEL_BIN_DIR/qelcldr" "$d/CAL/qelcldr"
start cal "$d/CAL" qelcldr QEL_CLOCK=2026-12-21T10:00:00
check "the span question" wait_shows cal "Do you want <2>, <3>, or <4> year span:"
check "the calendar's banner row on top" shows_row_two cal "QelCalendar"
tm send-keys -t cal 3
check "the month display's footer on the last row" wait_for 10 row_is cal 24 "$MONTH_FOOTER"
check "the banner's date row on top" shows_row_two cal "Monday  21DEC26"
press cal F1 "Press any <KEY> to continue:"
check "the month display's help" shows cal "[ MONTH DISPLAY HELP ]"
tm send-keys -t cal x
check "the help closes" wait_for 10 not_shows cal "MONTH DISPLAY HELP"

# Screen row 8, column 4 is 8 November 2026: shown on the terminal's row 7.
click cal 7 4
check "a click on 8 November puts the cursor there" wait_for 10 bash -c \
  "[ \"\$(tmux -L '$TMUX_SOCKET' display -p -t cal '#{cursor_y} #{cursor_x}')\" = '6 3' ]"
press cal d "$DAY_FOOTER"
check "D opens the day clicked" shows cal "November 8, 2026"
press cal F1 "Press any <KEY> to continue:"
check "the day display's help" shows cal "[ DATE DISPLAY HELP ]"
tm send-keys -t cal x
check "the day's help closes" wait_for 10 not_shows cal "DATE DISPLAY HELP"
press cal Tab "$EDIT_FOOTER"
check "the day's edit field above its footer" row_has cal 23 "08NOV26"
press cal Escape "$DAY_FOOTER"
press cal Escape "$MONTH_FOOTER"

# Today's week, with the starter's yearly reminder of 24 December.
tm send-keys -t cal Home
wait_for 10 input_taken cal
press cal w "$WEEK_FOOTER"
check "the week's yearly reminder whole" shows cal "Christmas Eve"
check "the week's footer on the last row" row_is cal 24 "$WEEK_FOOTER"
press cal F1 "Press any <KEY> to continue:"
check "the week display's help" shows cal "[ WEEK DISPLAY HELP ]"
tm send-keys -t cal x
check "the week's help closes" wait_for 10 not_shows cal "WEEK DISPLAY HELP"
press cal Escape "$MONTH_FOOTER"

press cal n "[ UNDATED REMINDERS AND NOTES ]"
check "the notes' key hints" shows cal "<F1> for help, <KEY> or cursor to find, <Tab> to edit, or <Esc> to return:"
press cal F1 "<End>  for bottom of file         <Ctrl-R> to retrieve deleted line"
check "the notes' help" shows cal "[ NOTES HELP WINDOW ]"
press cal Escape "$MONTH_FOOTER"

tm send-keys -t cal Escape
check "the closing question on the last row" wait_for 10 row_has cal 24 "Are you finished with QelCalendar  (Y/n)?"
tm send-keys -t cal y
check "y ends the calendar" wait_for 10 ended "$d/CAL"

# The idle blanker on a virtual clock: its line on the blank screen, then
# Space brings the menu back with rows 2-25.
start blank "$d/MENU" qelmenu QEL_CLOCK=2026-12-21T10:00:00
check "the screen blanks after the idle time" wait_for 30 shows blank "Press <Space> to restore screen for QelMenu:"
tm send-keys -t blank Space
check "Space brings the menu back with rows 2-25" wait_for 10 shows_row_two blank "Monday  21DEC26"
finish
