#!/usr/bin/env bash
# The calendar's day, week and notes displays end to end: the real qelcldr in
# tmux on a virtual clock set to Monday 21 December 2026, one run that edits
# through all three views and saves, a second run that finds the file as
# expected; then the saved file under the demo menu, whose reminder rows
# show today's lines, and a reminder added through the menu's calendar.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/calendar_lib.sh"
export LC_ALL=C.UTF-8  # ${line:i:1} takes characters, not bytes
TODAY=2026-12-21T10:00:00

HIGHLIGHT="255;255;0"  # foreground of colour entry 7 (Highlight color)
PROMPTS_BG="0;170;170" # background of colour entry 2 (Prompts/Messages)
FOOTER_BG="170;85;0"   # background of colour entry 6 (Footer prompts)

# part NAME ROW COLUMN LENGTH: those cells of the row, trailing blanks kept.
part() {
  local line pad
  line=$(row_of "$1" "$2")
  printf -v pad '%80s' ''
  line+=$pad
  printf '%s' "${line:$3-1:$4}"
}
part_is() { [ "$(part "$1" "$2" "$3" "${#4}")" = "$4" ]; }
at() { [ "$(cursor_at "$1")" = "$2" ]; }

# press NAME KEY WHAT CHECK...: sends the key alone and waits until the
# check holds; otherwise reports that the key did not do WHAT.
press() {
  local name=$1 key=$2 what=$3
  shift 3
  tm send-keys -t "$name" "$key"
  wait_for 10 "$@" || fail "$name: $key did not $what"
}
type_text() { tm send-keys -t "$1" -l "$2"; }
# field TEXT: the editor's field on row 24 or 14 holding TEXT.
field() { printf '▓%s%s▓' "$1" "$(printf '░%.0s' $(seq $((78 - ${#1}))))"; }

# The day display's rows 3-22, columns 3-75, one a line: separators between
# the ten list rows, each list row the line from its 10th character.
day_body() { local row; for row in {3..22}; do part "$1" "$row" 3 73; echo; done; }
day_body_of() {
  local text
  for text; do
    printf '╟%s╢\n' "$(printf '─%.0s' {1..71})"
    printf '║ %-69s ║\n' "$text"
  done
}
# day_header DATE WEEKDAY: row 2, columns 5-63, as the day display writes it.
day_header() { printf '  %-28s%-29s' "$1" "$2"; }
body_is() { [ "$(day_body "$1")" = "$(day_body_of "${@:2}")" ]; }

# The week display's seven day headers, Monday first, 38 cells each.
week_headers() {
  local place
  for place in 2:2 9:2 16:2 2:41 9:41 16:41 20:41; do
    part "$1" "${place%:*}" "${place#*:}" 38
    echo
  done
}
# week_header NAME DATE: the day's name, the date ending in the half's 37th
# cell, a blank.
week_header() { printf '%s%*s \n' "$1" $((37 - ${#1})) "$2"; }

# ----------------------------------------------------------------------------
# One run through the three views.
d=$TMP/views
mkdir -p "$d"
crlf >"$d/QELCLDR.SKD" <<'EOF'
Old note
* Call the bank
MON  Weekly review
Mon only is not shown
21DEC25  Last year's party
21DEC26  14:00 Team meeting
21DEC    Winter solstice
24DEC26  Wrap presents
28DEC26  Old plan
31DEC26  New Year's Eve party
01JAN27  New Year
<*>
EOF
run_cldr cal "$d" 3
wait_row_has cal 25 "$MONTH_FOOTER" || fail "qelcldr 3 did not show the month display"

# The day display of today: the yearly entry sorts before the dated one.
press cal d "open the day display" row_is cal 25 "$DAY_FOOTER"
check "D on today: header row 2 holds the date in words from column 7, MONDAY at column 35" \
  part_is cal 2 5 "$(day_header "December 21, 2026" MONDAY)"
check "... today's header in the Highlight colour" \
  colours_are fg cal 2 "7 23 35 40" "$HIGHLIGHT/$HIGHLIGHT/$HIGHLIGHT/$HIGHLIGHT"
check "the yearly entry comes first, each row from the line's 10th character" \
  wait_for 5 body_is cal "Winter solstice" "14:00 Team meeting" "" "" "" "" "" "" "" ""

# Tab on the empty third row: a new entry that starts with the date.
press cal Down "move the cursor row" row_is cal 24 " 21DEC26  14:00 Team meeting"
press cal Down "move the cursor row" row_is cal 24 ""
press cal Tab "open the editor with today's date" row_is cal 24 "$(field 21DEC26)"
check "the editor's cursor is at position 10" wait_for 5 at cal 24,11
type_text cal "08:30 Breakfast with Ann"
wait_for 10 row_is cal 24 "$(field "21DEC26  08:30 Breakfast with Ann")" || fail "the typed text did not show"
press cal Enter "file the new entry" row_is cal 25 "$DAY_FOOTER"
check "rows 4-22: the entries sorted by time, the other rows empty, separators between" \
  wait_for 5 body_is cal "Winter solstice" "08:30 Breakfast with Ann" "14:00 Team meeting" "" "" "" "" "" "" ""
check "row 24 holds the cursor row's line in full, row 25 the footer" \
  [ "$(row_of cal 24)|$(row_of cal 25)" = " 21DEC26  14:00 Team meeting|$DAY_FOOTER" ]
check "... row 24 in the Footer prompts colour to column 80" colours_are bg cal 24 "1 2 80" "$FOOTER_BG/$FOOTER_BG/$FOOTER_BG"
# cursor_row_only LIST-BG: rows 4 and 6 in the list's colour, row 8 in the Prompts colour.
cursor_row_only() {
  [ "$1" != "$PROMPTS_BG" ] && [ "$(bg_at cal 4 5)/$(bg_at cal 6 5)/$(bg_at cal 8 5)" = "$1/$1/$PROMPTS_BG" ]
}
check "... the cursor row in the Prompts colour, the others in the list's colour" \
  cursor_row_only "$(bg_at cal 10 5)"

# The 14:00 entry moved to 22 December by its date prefix.
press cal Tab "open the editor on the 14:00 entry" row_is cal 24 "$(field "21DEC26  14:00 Team meeting")"
press cal Home "put the editor's cursor at position 1" at cal 24,2
type_text cal 22
wait_for 10 row_is cal 24 "$(field "22DEC26  14:00 Team meeting")" || fail "22 did not replace 21 in the prefix"
press cal Enter "file the moved entry" row_is cal 25 "$DAY_FOOTER"
check "the moved entry leaves today's list" \
  wait_for 5 body_is cal "Winter solstice" "08:30 Breakfast with Ann" "" "" "" "" "" "" "" ""
press cal Escape "go back to the month display" row_is cal 25 "$MONTH_FOOTER"

# The week display of today: the text of 24 December changed.
press cal w "open the week display" row_is cal 25 "$WEEK_FOOTER"
check "W on today: the highlight on Monday's first row, its line on row 24" \
  row_is cal 24 " 21DEC    Winter solstice"
check "... Monday's header in the Highlight colour, Thursday's not" \
  [ "$(fg_at cal 2 11)/$(fg_at cal 2 49)" = "$HIGHLIGHT/$(fg_at cal 9 11)" ]
press cal Right "move the highlight to Thursday" row_is cal 24 " 24DEC26  Wrap presents"
press cal Tab "open the editor on 24 December's entry" row_is cal 24 "$(field "24DEC26  Wrap presents")"
press cal End "put the editor's cursor after the text" at cal 24,24
type_text cal " and cards"
wait_for 10 row_is cal 24 "$(field "24DEC26  Wrap presents and cards")" || fail "the typed text did not show"
press cal Enter "file the edit" row_is cal 25 "$WEEK_FOOTER"
check "Thursday's first row shows the edited entry from its 9th character" \
  wait_for 5 part_is cal 3 41 "$(printf '%-38s' " Wrap presents and cards")"
press cal Escape "go back to the month display" row_is cal 25 "$MONTH_FOOTER"
check "the month display's cursor is on 24 December, the week display's last date" wait_for 5 at cal 10,44

# W on 31 December: a week across the year; 28 December's entry deleted.
press cal Down "move the cursor to 31 December" at cal 11,44
press cal w "open the week display" row_is cal 25 "$WEEK_FOOTER"
check "W on 31 December: Monday 28 December 2026 to Sunday 3 January 2027" \
  [ "$(week_headers cal)" = "$(week_header "         Monday" "December 28, 2026"
    week_header "         Tuesday" "December 29, 2026"
    week_header "         Wednesday" "December 30, 2026"
    week_header "        Thursday" "December 31, 2026"
    week_header "        Friday" "January 1, 2027"
    week_header "        Saturday" "January 2, 2027"
    week_header "        Sunday" "January 3, 2027")" ]
check "... the highlight on Thursday's first row" row_is cal 24 " 31DEC26  New Year's Eve party"
press cal Left "move the highlight to Monday" row_is cal 24 " 28DEC26  Old plan"
press cal Tab "open the editor on 28 December's entry" row_is cal 24 "$(field "28DEC26  Old plan")"
press cal Home "put the editor's cursor at position 1" at cal 24,2
press cal C-End "empty the field" row_is cal 24 "$(field "")"
press cal Enter "file the emptied entry" row_is cal 25 "$WEEK_FOOTER"
check "the emptied entry is gone from Monday's row" wait_for 5 part_is cal 3 2 "$(printf '%38s' '')"

# D from the week display, then Page Down from 31 December to 1 January.
press cal Right "move the highlight to Thursday" row_is cal 24 " 31DEC26  New Year's Eve party"
press cal d "open the day display of 31 December" row_is cal 25 "$DAY_FOOTER"
check "D shows 31 December 2026, a Thursday" part_is cal 2 5 "$(day_header "December 31, 2026" THURSDAY)"
check "... not today: its header not in the Highlight colour" not fg_is cal 2 7 "$HIGHLIGHT"
press cal NPage "page a day" row_is cal 24 " 01JAN27  New Year"
check "Page Down from 31 December shows Friday 1 January 2027" \
  [ "$(part cal 2 7 15)/$(part cal 2 35 6)" = "January 1, 2027/FRIDAY" ]
check "... with its entry" body_is cal "New Year" "" "" "" "" "" "" "" "" ""
check "... and nothing of 31 December's header stays on row 2" \
  part_is cal 2 5 "$(day_header "January 1, 2027" FRIDAY)"
press cal Escape "go back to the week display" row_is cal 25 "$WEEK_FOOTER"
check "back in the week display the highlight is on Thursday's first row" \
  wait_for 5 row_is cal 24 " 31DEC26  New Year's Eve party"
press cal Escape "go back to the month display" row_is cal 25 "$MONTH_FOOTER"

# The notes window: a line typed after the last, one deleted and retrieved
# two lines further down.
press cal n "open the notes window" row_has cal 10 "[ UNDATED REMINDERS AND NOTES ]"
check "the window starts on line 1" wait_for 5 row_is cal 14 "║Old note$(printf '%70s' '')║"
notes_line() { part "$1" 14 2 78 | sed 's/ *$//'; }
line_is() { [ "$(notes_line "$1")" = "$2" ]; }
press cal End "go to the last line" line_is cal "Mon only is not shown"
press cal Down "go to the line after the last" line_is cal ""
press cal Tab "open the editor" line_is cal "$(printf '░%.0s' {1..78})"
type_text cal "New note"
wait_for 10 line_is cal "New note$(printf '░%.0s' {1..70})" || fail "the typed note did not show"
press cal Enter "store the note" line_is cal "New note"
press cal Home "go to the first line" line_is cal "Old note"
press cal DC "delete the first line" line_is cal "* Call the bank"
press cal Down "go down a line" line_is cal "MON  Weekly review"
press cal Down "go down a line" line_is cal "Mon only is not shown"
press cal C-r "retrieve the deleted line" line_is cal "Old note"
notes_rows() { local row; for row in 13 15 16 17; do part "$1" "$row" 2 78 | sed 's/ *$//'; echo; done; }
check "the list reads on: the deleted line in its new place, the typed one last, nothing after" \
  [ "$(notes_rows cal)" = "$(printf '%s\n' "MON  Weekly review" "Mon only is not shown" "New note" "")" ]
press cal Escape "close the notes window" row_is cal 25 "$MONTH_FOOTER"

# S writes the file; Esc, y ends the program.
crlf >"$d/expected" <<'EOF'
* Call the bank
MON  Weekly review
Old note
Mon only is not shown
New note
21DEC25  Last year's party
21DEC    Winter solstice
21DEC26  08:30 Breakfast with Ann
22DEC26  14:00 Team meeting
24DEC26  Wrap presents and cards
31DEC26  New Year's Eve party
01JAN27  New Year
<*>
EOF
tm send-keys -t cal s
check "S writes QELCLDR.SKD: the notes, the dated entries by date with the yearly one once, the end marker" \
  wait_for 10 cmp -s "$d/QELCLDR.SKD" "$d/expected"
wait_row_has cal 25 "$MONTH_FOOTER" || fail "the footer did not come back after the save"
close_with cal y
check "Esc, y ends the program" wait_for 10 cldr_ended "$d" 0

# Started again: the file as saved, the moved entry marked on 22 December.
run_cldr again "$d" 3
wait_row_has again 25 "$MONTH_FOOTER" || fail "qelcldr 3 did not start again"
check "after the new start QELCLDR.SKD is exactly the expected file" cmp "$d/QELCLDR.SKD" "$d/expected"
check "22 December's number is in the Highlight colour" colours_are fg again 10 "37 38" "$HIGHLIGHT/$HIGHLIGHT"
press again Right "move the cursor to 22 December" at again 10,38
check "... and its reminder is the moved entry" wait_row_has again 14 "22DEC26  14:00 Team meeting"
# plain_like NAME ROW COLS CELL: those cells in the colour of the unmarked day
# number ending in CELL ("row col"), which is not the Highlight colour.
plain_like() {
  local plain
  plain=$(fg_at "$1" $4)
  [ "$plain" != "$HIGHLIGHT" ] && colours_are fg "$1" "$2" "$3" "$plain/$plain"
}
check "28 December, its entry deleted, is plain like 23 December" plain_like again 11 "34 35" "10 41"
close_with again y
wait_for 10 cldr_ended "$d" 0 || fail "the second run did not end"

# ----------------------------------------------------------------------------
# The saved file under the demo menu, made as scripts/demo.sh makes it.
demo=$TMP/demo
make_demo "$demo" "$d/QELCLDR.SKD"
# The demo menu has 18 display lines: reminder rows from row 19.
reminder_rows() { local row; for row in 19 20 21 22 23; do row_of "$1" "$row"; done; }
rows_are() { [ "$(reminder_rows "$1")" = "$(printf '%s\n' "${@:2}")" ]; }

run_demo menu "$demo" $TODAY
wait_row_has menu 2 "Q E L   D E S K T O P" || fail "qelmenu did not show the demo menu"
check "on Monday 21 December: the '*' line, the MON line, the yearly 21DEC and the 21DEC26 entry, in file order" \
  wait_for 10 rows_are menu " * Call the bank" " MON  Weekly review" " 21DEC    Winter solstice" \
  " 21DEC26  08:30 Breakfast with Ann" ""
check "... in the Footer prompts colour from column 1 to 80" \
  colours_are bg menu 19 "1 2 80" "$FOOTER_BG/$FOOTER_BG/$FOOTER_BG"
check "... down to the last of them" colours_are bg menu 22 "1 2 80" "$FOOTER_BG/$FOOTER_BG/$FOOTER_BG"
check "a line naming the day as 'Mon' only and last year's 21DEC25 are not shown" \
  not shows menu "Mon only\|21DEC25"

# On Wednesday 23 December, a day without entries: R in the calendar started
# with C adds today's reminder, and the menu shows it when it comes back.
run_demo wed "$demo" 2026-12-23T10:00:00
wait_row_has wed 2 "Q E L   D E S K T O P" || fail "qelmenu did not show the demo menu"
check "on Wednesday only the '*' line is shown" wait_for 10 rows_are wed " * Call the bank" "" "" "" ""
press wed c "start the calendar" row_is wed 23 "$SPAN_QUESTION"
press wed 3 "show the month display" row_is wed 25 "$MONTH_FOOTER"
press wed r "open the reminder editor on today" row_is wed 14 "$(field 23DEC26)"
type_text wed "Pick up the cake"
wait_for 10 row_is wed 14 "$(field "23DEC26  Pick up the cake")" || fail "the typed text did not show"
press wed Enter "file the reminder" row_is wed 25 "$MONTH_FOOTER"
close_with wed y
wait_row_has wed 17 "Press the <KEY> of your choice:" || fail "y did not go back to the menu: $(screen_of wed)"
check "back in the menu the new reminder shows after the '*' line" \
  wait_for 10 rows_are wed " * Call the bank" " 23DEC26  Pick up the cake" "" "" ""

finish
