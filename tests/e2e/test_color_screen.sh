#!/usr/bin/env bash
# The colour screen end to end: Shift-Tab in qelmenu, a colour changed and
# saved to COLOR.DAT, then qelcldr started in the same directory draws with
# it; and the other way round.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/menu_lib.sh"

# Palette 4 of the EGA on a 24-bit terminal.
GREEN="0;170;0"   # colour 2
CYAN="0;170;170"  # colour 3

file_line() { sed -n "$2p" "$1" 2>/dev/null | tr -d '\r'; }
# line_is FILE N TEXT, bg_is NAME ROW COL COLOUR: read again at every poll.
line_is() { [ "$(file_line "$1" "$2")" = "$3" ]; }
bg_is() { [ "$(bg_at "$1" "$2" "$3")" = "$4" ]; }
closed() { ! shows "$1" "[ COLORS ]"; }

dir=$(make_case colors)
put_menu "$dir"
run_menu "$dir" QEL_VIDEO=EGA
check "menu shown" wait_shows colors "MAIN MENU"
tm send-keys -t colors BTab
check "Shift-Tab opens the colour screen" wait_shows colors "[ COLORS ]"
check "EGA legend names colour 5 Dark Blue" row_has colors 20 "5 = Dark Blue B = Light Cyan     <C>olor: EGA"
check "EGA legend names colour 13 Orange" row_has colors 16 "D = Orange "
# Menu displays: background 2.
tm send-keys -t colors M B 2
check "the section shows its new background" wait_row_has colors 5 "<M>enu displays     <T>ext: 11  <B>ackground:  2"
tm send-keys -t colors X
check "a change asks to save" wait_row_has colors 22 "Save color changes (y/N)?"
tm send-keys -t colors y
check "the menu comes back" wait_for 10 closed colors
check "COLOR.DAT holds the change" wait_for 10 line_is "$dir/MENU/COLOR.DAT" 2 " 11 , 2 "
tm send-keys -t colors Escape
wait_ended "$dir"
tm kill-session -t colors

# qelcldr in the same directory starts with it: the month boxes are Menu
# displays, row 5 " ║ November      2026 ║" green after the month's name.
printf '<*>\r\n' >"$dir/MENU/QELCLDR.SKD"
start_session cldr env QEL_VIDEO=EGA QEL_SOUND=off QEL_CLOCK=2026-12-20T10:00:00 sh -c \
  "cd '$dir/MENU' && '$QEL_BIN_DIR/qelcldr' 2; $HOLD_PANE"
check "calendar shown" wait_shows cldr "December      2026"
check "the calendar draws Menu displays on green" wait_for 10 bg_is cldr 5 14 "$GREEN"

# And back: Text in windows made background 3 in the calendar.
tm send-keys -t cldr BTab
check "Shift-Tab in the calendar opens the colour screen" wait_shows cldr "[ COLORS ]"
tm send-keys -t cldr T B 3 X
check "the calendar asks to save" wait_row_has cldr 22 "Save color changes"
tm send-keys -t cldr y
check "the calendar's COLOR.DAT holds its change" wait_for 10 line_is "$dir/MENU/COLOR.DAT" 10 " 13 , 3 "
check "and keeps the menu's" line_is "$dir/MENU/COLOR.DAT" 2 " 11 , 2 "
tm kill-session -t cldr

run_menu "$dir" QEL_VIDEO=EGA
check "menu shown again" wait_shows colors "MAIN MENU"
tm send-keys -t colors BTab
check "the colour screen's text is on cyan" wait_for 10 bg_is colors 15 17 "$CYAN"
tm send-keys -t colors X
check "X without a change asks nothing" wait_for 10 closed colors

finish
