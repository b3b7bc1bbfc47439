#!/usr/bin/env bash
# The calendar end to end: the real qelcldr in tmux on a virtual clock set to
# Sunday 20 December 2026 (and to six other days for the span and the first
# month box), with real schedule files; then started from the demo menu
# through qelmenu and qelbase.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/calendar_lib.sh"
export LC_ALL=C.UTF-8  # ${line:i:1} takes characters, not bytes
TODAY=2026-12-20T10:00:00

RED="170;0;0"          # background of colour entry 5 (Error displays)
HIGHLIGHT="255;255;0"  # foreground of colour entry 7 (Highlight color)
FOOTER_BG="170;85;0"   # background of colour entry 6 (Footer prompts)
# A reminder of 78 characters, as long as a line of the file can be.
LONG="23DEC26  Year-end review: $(printf 'x%.0s' {1..51})!"

# boxes NAME: the month and year of the six month boxes, in reading order.
boxes() { { row_of "$1" 5; row_of "$1" 16; } | sed 's/║/ /g' | tr -s ' ' | sed 's/^ //; s/ $//' | paste -sd' '; }
first_box() { boxes "$1" | cut -d' ' -f1-2; }
# day_marked NAME ROW COL DAY: the day number ending in that cell is DAY, in
# the Highlight colour.
day_marked() {
  local line
  line=$(row_of "$1" "$2")
  [ "${line:$3-2:2}" = "$4" ] && colours_are fg "$1" "$2" "$(($3 - 1)) $3" "$HIGHLIGHT/$HIGHLIGHT"
}
view_is() { [ "$(first_box "$1")" = "$2" ] && [ "$(cursor_at "$1")" = "$3" ]; }
# centred TEXT: a row as it shows TEXT centred, a blank before it at
# column (80 - length) / 2, halves rounded to the even neighbour; trailing
# blanks dropped as the capture drops them.
centred() {
  local n=$((80 - ${#1})) c
  c=$((n / 2))
  ((n % 2 && c % 2)) && c=$((c + 1))
  printf '%*s%s' "$c" '' "$1" | sed 's/ *$//'
}

# is PROBE NAME WANT: the probe's output for the session is WANT.
is() { [ "$("$1" "$2")" = "$3" ]; }
# step NAME KEY PROBE WANT: sends KEY alone and waits until PROBE shows WANT.
# The calendar keeps only the last key in the buffer, so the key is read by
# the calendar before the next one is sent (it may change nothing to see).
step() {
  local name=$1 key=$2 probe=$3 want=$4
  tm send-keys -t "$name" "$key"
  wait_for 5 input_taken "$name" && wait_for 5 is "$probe" "$name" "$want"
}

# click NAME ROW COL: a left press and release as raw SGR mouse bytes.
click() {
  local digits=("$3" "$2") hex=() i s end
  for s in "${digits[@]}"; do
    for ((i = 0; i < ${#s}; i++)); do hex+=("$(printf '%x' "'${s:i:1}")"); done
    hex+=(3b)
  done
  unset 'hex[${#hex[@]}-1]'
  for end in 4d 6d; do tm send-keys -t "$1" -H 1b 5b 3c 30 3b "${hex[@]}" "$end"; done
}

restarted() { row_is restart 25 "" && row_is restart 23 "$SPAN_QUESTION"; }

# Without a command line: the span question; Esc there goes to the closing
# question, N starts the program again, and 3 then shows the six months from
# the one before today's.
d=$TMP/restart
run_cldr restart "$d" ""
check "the span question is on row 23" wait_for 10 row_is restart 23 "$SPAN_QUESTION"
check "the cursor waits two columns after its colon" [ "$(cursor_at restart)" = "23,46" ]
tm send-keys -t restart Escape
check "Esc there asks the closing question on row 25" \
  wait_for 10 row_has restart 25 "Are you finished with QelCalendar"
tm send-keys -t restart n
check "N starts again: the closing question is gone and the span is asked again" wait_for 10 restarted
tm send-keys -t restart 3
wait_row_has restart 25 "$MONTH_FOOTER" || fail "3 did not show the month display"
check "six months from November 2026 to April 2027 (got $(boxes restart))" \
  is boxes restart "November 2026 December 2026 January 2027 February 2027 March 2027 April 2027"
check "the program did not end meanwhile" not cldr_ended "$d"

# A span of 2 from other todays: the first box is the month before today's
# (held to the span), the cursor on today in the Error background, and
# Ctrl-Page Up stops at the span's first year: last year's until May, this
# year's from June.
TODAYS=(
  "2027-01-01:December 2026:January 2026"
  "2027-05-31:April 2027:April 2026"
  "2027-06-01:May 2027:January 2027"
  "2028-02-29:January 2028:January 2027"
  "2026-12-31:November 2026:January 2026"
  "1994-03-14:February 1994:February 1993"
)
# day_under_cursor NAME: the day number the cursor stands on.
day_under_cursor() {
  local at line
  at=$(cursor_at "$1")
  line=$(row_of "$1" "${at%,*}")
  printf '%s' "${line:${at#*,}-2:2}" | tr -d ' '
}
for today in "${TODAYS[@]}"; do
  IFS=: read -r date box back_box <<<"$today"
  name="on${date//-/}"
  d=$TMP/$name
  mkdir -p "$d"
  put_skd "$d/QELCLDR.SKD" "<*>"
  run_cldr "$name" "$d" 2 QEL_CLOCK="${date}T10:00:00"
  wait_row_has "$name" 25 "$MONTH_FOOTER" || fail "qelcldr 2 on $date did not show the month display"
  check "on $date the first box is $box" is first_box "$name" "$box"
  day=$((10#${date##*-}))
  check "... the cursor on today's number, $day" is day_under_cursor "$name" "$day"
  at=$(cursor_at "$name")
  check "... in the Error background" [ "$(bg_at "$name" "${at%,*}" "${at#*,}")" = "$RED" ]
  check "... and Ctrl-Page Up shows $back_box first" step "$name" C-PPage first_box "$back_box"
  tm kill-session -t "$name"
done

# Marks, row 14, and the edits of R, saved with S.
d=$TMP/month
mkdir -p "$d"
put_skd "$d/QELCLDR.SKD" "Buy milk" "20DEC26  Dentist at noon" "24DEC26  Christmas Eve" \
  "24DEC26  Wrap presents" "$LONG" "25DEC  Christmas" "<*>"
run_cldr month "$d" 3
wait_row_has month 25 "$MONTH_FOOTER" || fail "qelcldr 3 did not show the month display"
# December 2026 is the middle box of the upper band: Sunday 20 is on row 10,
# columns 31-32, its cursor cell column 32.
plain=$(fg_at month 10 34)
check "the cursor starts on today" [ "$(cursor_at month)" = "10,32" ]
check "today has the Error background and, with a reminder, the Highlight foreground" \
  [ "$(colours bg month 10 31 32)/$(colours fg month 10 31 32)" = "$RED/$RED/$HIGHLIGHT/$HIGHLIGHT" ]
check "24 December and the yearly 25 December have their numbers in the Highlight colour" \
  colours_are fg month 10 "43 44 46 47" "$HIGHLIGHT/$HIGHLIGHT/$HIGHLIGHT/$HIGHLIGHT"
check "21 December, without a reminder, is plain (got $plain)" [ "$plain" != "$HIGHLIGHT" ]
check "today's reminder is centred on row 14" row_is month 14 "$(centred "20DEC26  Dentist at noon")"
check "... in the Footer prompts colour" colours_are bg month 14 "28 53" "$FOOTER_BG/$FOOTER_BG"

for want in 10,35 10,38 10,41; do step month Right cursor_at "$want"; done
check "23 December's reminder of 78 characters fills row 14 from column 2 to 79" \
  wait_for 5 row_is month 14 " $LONG"
check "... with blanks of its colour in columns 1 and 80" \
  wait_for 5 colours_are bg month 14 "1 80" "$FOOTER_BG/$FOOTER_BG"

# 24 December: its reminder in slot 1 emptied with R (Home, Ctrl-End, Enter)
# while slot 2 holds an entry.
step month Right cursor_at 10,44
tm send-keys -t month r
wait_row_has month 14 "▓24DEC26  Christmas Eve░" || fail "R did not open the editor on 24 December's reminder"
tm send-keys -t month Home C-End
wait_for 10 row_is month 14 "▓$(printf '░%.0s' {1..78})▓" || fail "Home, Ctrl-End did not empty the field"
tm send-keys -t month Enter
wait_row_has month 25 "$MONTH_FOOTER" || fail "the month display was not drawn again after the edit"
check "with slot 1 emptied row 14 stays blank" row_is month 14 ""
check "... and 24 December is no longer marked" colours_are fg month 10 "43 44" "$plain/$plain"

# 22 December: a new reminder.
for want in 10,41 10,38; do step month Left cursor_at "$want"; done
tm send-keys -t month r
wait_row_has month 14 "▓22DEC26░" || fail "R did not open the editor with the date of 22 December"
check "the editor's cursor is at position 10 of the field" [ "$(cursor_at month)" = "14,11" ]
tm send-keys -t month -l "Team lunch"
wait_row_has month 14 "▓22DEC26  Team lunch░" || fail "the typed text did not show in the field"
tm send-keys -t month Enter
wait_row_has month 25 "$MONTH_FOOTER" || fail "the month display was not drawn again after the edit"
check "the new reminder is centred on row 14" row_is month 14 "$(centred "22DEC26  Team lunch")"
check "... and 22 December is marked" colours_are fg month 10 "37 38" "$HIGHLIGHT/$HIGHLIGHT"
tm send-keys -t month s
# The undated list, the store by date and slot with the yearly entry once,
# the end marker; 24 December's slot 2 survives its emptied slot 1.
put_skd "$d/expected" "Buy milk" "20DEC26  Dentist at noon" "22DEC26  Team lunch" "$LONG" \
  "24DEC26  Wrap presents" "25DEC  Christmas" "<*>"
check "S writes QELCLDR.SKD: the undated line, the dated ones in order, the end marker" \
  wait_for 10 cmp -s "$d/QELCLDR.SKD" "$d/expected"
# The yearly entry is marked in every year of the span: 25 December 2025
# (a Thursday, in the middle box one year back) and 2027 (a Saturday, in the
# last box when July 2027 comes first).
for yearly in "C-PPage:November 2025:10:44" "C-NPage:November 2026:10:47" "C-NPage:July 2027:21:78"; do
  IFS=: read -r key box row col <<<"$yearly"
  step month "$key" first_box "$box" || fail "$key did not show $box first"
  check "with $box first, 25 December is marked" wait_for 5 day_marked month "$row" "$col" 25
done
close_with month y
check "Esc, y ends the program" wait_for 10 cldr_ended "$d" 0
check "the terminal is back to normal: no alternate screen, cursor shown, no mouse reports" \
  [ "$(pane month '#{alternate_on} #{cursor_flag} #{mouse_any_flag}')" = "0 1 0" ]

# The cursor from today (row 10, column 32) over the edges of the boxes and
# of the screen, one key at a time, each move with the cell it must reach.
WALK=(
  Left:10,22 Right:10,32                                          # the gap after box 1
  Up:9,32 Up:8,32 Up:7,32 Up:7,32                                 # the top week row holds
  Right:7,35 Right:7,38 Right:7,41 Right:7,44 Right:7,47 Right:7,50
  Right:7,60 Left:7,50 Right:7,60                                 # the gap after box 2
  Right:7,63 Right:7,66 Right:7,69 Right:7,72 Right:7,75 Right:7,78 Right:7,78
  Down:8,78 Down:9,78 Down:10,78 Down:11,78 Down:12,78
  Down:18,78 Up:12,78 Down:18,78                                  # the centre line between the bands
  Down:19,78 Down:20,78 Down:21,78 Down:22,78 Down:23,78 Down:23,78
  Left:23,75 Left:23,72 Left:23,69 Left:23,66 Left:23,63 Left:23,60 Left:23,50
  Left:23,47 Left:23,44 Left:23,41 Left:23,38 Left:23,35 Left:23,32 Left:23,22
  Left:23,19 Left:23,16 Left:23,13 Left:23,10 Left:23,7 Left:23,4 Left:23,4
  Up:22,4 Up:21,4 Up:20,4 Up:19,4 Up:18,4 Up:12,4
)
# Paging with the span 2025-2027 from the first box November 2026; Home
# also brings the cursor back to today.
PAGES=(
  C-NPage:"July 2027" C-NPage:"July 2027" C-NPage:"July 2027"
  C-PPage:"July 2026" C-PPage:"July 2025" C-PPage:"January 2025" C-PPage:"January 2025"
  Home:"November 2026"
  NPage:"December 2026" NPage:"January 2027" NPage:"February 2027" NPage:"March 2027"
  NPage:"April 2027" NPage:"May 2027" NPage:"June 2027" NPage:"July 2027" NPage:"July 2027"
)
d=$TMP/keys
mkdir -p "$d"
put_skd "$d/QELCLDR.SKD" "<*>"
run_cldr keys "$d" 3
wait_row_has keys 25 "$MONTH_FOOTER" || fail "qelcldr 3 did not show the month display"
walked=ok
for move in "${WALK[@]}"; do
  if ! step keys "${move%%:*}" cursor_at "${move#*:}"; then
    walked="$move went to $(cursor_at keys)"
    break
  fi
done
check "the cursor reaches each cell of the walk, never resting on rows 13-17 or columns 23-31, 51-59 ($walked)" \
  [ "$walked" = ok ]
paged=ok
for page in "${PAGES[@]}"; do
  if ! step keys "${page%%:*}" first_box "${page#*:}"; then
    paged="$page gave $(first_box keys)"
    break
  fi
  if [ "${page%%:*}" = Home ] && ! wait_for 5 is cursor_at keys 10,32; then
    paged="Home left the cursor at $(cursor_at keys)"
    break
  fi
done
check "paging holds the view start in the span, January 2025 to July 2027 ($paged)" [ "$paged" = ok ]
check "Page Down stops with July to December 2027 shown" is boxes keys \
  "July 2027 August 2027 September 2027 October 2027 November 2027 December 2027"

# Clicks: the hooks page and go home and leave the cursor where it was; a
# click on a date cell moves the cursor there, and on the blank cell before
# 1 December, D reports an unusable date.
d=$TMP/mouse
mkdir -p "$d"
put_skd "$d/QELCLDR.SKD" "<*>"
run_cldr mouse "$d" 3
wait_row_has mouse 25 "$MONTH_FOOTER" || fail "qelcldr 3 did not show the month display"
check "the program asks for mouse reports" [ "$(pane mouse '#{mouse_any_flag}')" = 1 ]
# HOOK: row,column clicked, the first box then, the cursor then.
HOOKS=(
  "24,80:December 2026:10,32"  # Page Down
  "4,1:November 2026:10,32"    # Page Up
  "4,1:October 2026:10,32"
  "8,4:October 2026:8,4"       # a date cell
  "4,29:November 2026:10,32"   # Home: today
)
for hook in "${HOOKS[@]}"; do
  IFS=: read -r place box cursor <<<"$hook"
  click mouse "${place%,*}" "${place#*,}"
  check "a click on row ${place%,*}, column ${place#*,} shows $box first, the cursor at $cursor" \
    wait_for 10 view_is mouse "$box" "$cursor"
done
click mouse 7 35
check "a click on the blank Monday before 1 December puts the cursor there" wait_for 10 is cursor_at mouse 7,35
tm send-keys -t mouse d
unusable() { row_is mouse 14 "$(centred " < Not usable date! > ")" && colours_are bg mouse 14 "30 52" "$RED/$RED"; }
check "D there shows ' < Not usable date! > ' on row 14 in the Error displays colour" wait_for 10 unusable

# Saves that fail, on a small tmpfs: full, then read-only. The old file stays
# byte for byte and row 25 says so; the edit is kept and saved once the disk
# can be written again. The message is flashed for its real 2.5 s only on
# the system clock (the virtual one lets a flash pass at once), so this run
# takes the real date: the edit is a new reminder on whatever today is.
# The diagnostic log is on: each failure adds its host reason there.
DISK=$TMP/disk
DIAGNOSTICS=$TMP/state/diagnostics
if ! small_disk "$DISK"; then
  echo "skip - save faults: mounting a tmpfs is not permitted here"
else
  put_skd "$DISK/QELCLDR.SKD" "Buy milk" "01JAN90  Long ago" "<*>"
  cp "$DISK/QELCLDR.SKD" "$TMP/before"
  run_cldr disk "$DISK" 3 QEL_CLOCK= QEL_LOG="$DIAGNOSTICS"
  wait_row_has disk 25 "$MONTH_FOOTER" || fail "qelcldr 3 did not start on the tmpfs"
  edit disk "Disk test" "░" "  Disk test░"
  for fault in full read-only; do
    case $fault in
      full) dd if=/dev/zero of="$DISK/fill" bs=1k 2>/dev/null ;;
      read-only) rm -f "$DISK/fill" && mount -o remount,ro "$DISK" ;;
    esac
    tm send-keys -t disk s
    check "$fault disk: S shows the save failure on row 25" wait_row_has disk 25 "QELCLDR.SKD not saved!"
    case $fault in
      full) reason="DOS error 61: No space left on device \\(errno 28\\)" ;;
      read-only) reason="DOS error 70: Read-only file system \\(errno 30\\)" ;;
    esac
    check "$fault disk: the log has the host's reason" \
      grep -qE "^[0-9-]{10} [0-9:]{8} qelcldr save $DISK/QELCLDR.SKD: $reason\$" "$DIAGNOSTICS"
    check "$fault disk: the old file is as it was" cmp -s "$TMP/before" "$DISK/QELCLDR.SKD"
    # The lock file is there while the calendar has the file open.
    check "$fault disk: no other file is left behind" \
      [ "$(ls -A "$DISK" | grep -vx -e fill -e .QELCLDR.SKD.lock)" = QELCLDR.SKD ]
    wait_row_has disk 25 "$MONTH_FOOTER" || fail "the footer did not come back after the message"
  done
  mount -o remount,rw "$DISK"
  tm send-keys -t disk s
  check "once the disk can be written S saves the kept edit" \
    wait_for 10 grep -q "^[0-9][0-9][A-Z][A-Z][A-Z][0-9][0-9]  Disk test"$'\r$' "$DISK/QELCLDR.SKD"
  check "the log has a line for each failed save and no more" [ "$(wc -l <"$DIAGNOSTICS")" -eq 2 ]
  tm kill-session -t disk
  release_disk "$DISK" || fail "the tmpfs could not be unmounted"
fi

# The demo menu, made as scripts/demo.sh makes it: C starts the calendar in
# the menu directory, a reminder made there lands in its QELCLDR.SKD, and
# Esc, y goes back to the menu.
demo=$TMP/demo
make_demo "$demo"
run_demo menu "$demo" $TODAY
wait_row_has menu 2 "Q E L   D E S K T O P" || fail "qelmenu did not show the demo menu"
tm send-keys -t menu c
check "C starts the calendar: the span question" wait_for 10 row_is menu 23 "$SPAN_QUESTION"
tm send-keys -t menu Enter
wait_row_has menu 25 "$MONTH_FOOTER" || fail "Enter at the span question did not show the month display"
edit menu "Menu reminder" "▓20DEC26░" "▓20DEC26  Menu reminder░"
close_with menu y
check "y goes back to the menu" wait_row_has menu 17 "Press the <KEY> of your choice:"
put_skd "$TMP/menu_expected" "20DEC26  Menu reminder" "<*>"
check "the menu directory's QELCLDR.SKD holds the reminder" cmp -s "$TMP/menu_expected" "$demo/QELCLDR.SKD"

finish
