#!/usr/bin/env bash
# The launcher end to end: the real qelbase in tmux with a stand-in qelmenu
# that records where it started, real commands and a WAV sound sink.
. "$(dirname "$0")/lib.sh"

# A copy of qelbase alone in its directory, so no real qelmenu is found
# beside it.
mkdir -p "$TMP/bin"
cp "$QEL_BIN_DIR/qelbase" "$TMP/bin/qelbase"
WAV_TONES="$QEL_BIN_DIR/wav_tones"

# make_case NAME: a drive C: at $TMP/NAME holding the menu directory "menu"
# with the stand-in qelmenu.
make_case() {
  local dir="$TMP/$1"
  mkdir -p "$dir/menu/sub"
  cat >"$dir/menu/qelmenu" <<SH
#!/bin/sh
echo "qelmenu started in \$(pwd -P)" >>"$dir/log"
$HOLD_PANE
SH
  chmod +x "$dir/menu/qelmenu"
  echo "$dir"
}

# pass_file DIR LINE3: QELPASS.DAT of the menu C:\MENU with the given third line.
pass_file() {
  printf 'C:\\MENU,MENU,\r\nQELMENU.SEL,QELMENU.DAT,\r\n%s\r\n' "$2" >"$1/menu/QELPASS.DAT"
}

# run_launcher DIR [VAR=VALUE...]: runs qelbase in DIR/menu with C: = DIR.
run_launcher() {
  local dir=$1
  shift
  start_session "$(basename "$dir")" env QEL_DRIVES="C=$dir" QEL_SOUND="wav:$dir/sound.wav" \
    QEL_CLOCK=2026-12-20T10:00:00 "$@" sh -c \
    "cd '$dir/menu' && '$TMP/bin/qelbase'; echo \"qelbase ended \$?\" >>'$dir/log'; $HOLD_PANE"
}

log_has() { grep -q -- "$2" "$1/log" 2>/dev/null; }
wait_log() { wait_for 15 log_has "$1" "$2"; }
alarms_in() { [ -f "$1/sound.wav" ] || { echo 0; return; }; "$WAV_TONES" "$1/sound.wav" | awk '$1 > 2600 && $1 < 2800' | wc -l; }
row25_of() { screen_with_colours_of "$1" | sed -n 25p; }
error_line_shown() {
  local row colours
  row=$(row25_of "$1")
  # The SGR parameters in force where the text starts: yellow (bright 93)
  # on red (41).
  colours=$(printf '%s' "${row%%<*}" | grep -o $'\e\[[0-9;]*m' | tr -d '\033[m' | tr '\n' ';')
  [[ ";$colours" == *";93;"* && ";$colours" == *";41;"* ]] &&
    [[ "$(screen_of "$1" | sed -n 25p)" == "         < Invalid Command, Path or 'COMMAND.COM' not found! >"* ]]
}

# Commands 1-3 run in order.
d=$(make_case order)
pass_file "$d" "echo 1 >>'$d/seq',echo 2 >>'$d/seq',echo 3 >>'$d/seq'"
run_launcher "$d"
wait_log "$d" "qelmenu started"
check "commands 1-3 run in order" [ "$(tr -d '\n' <"$d/seq" 2>/dev/null)" = "123" ]
check "commands that print nothing sound no alarm" [ "$(alarms_in "$d")" = 0 ]
check "a clean run shows no error line" [ -z "$(screen_of order | sed -n 25p | tr -d ' ')" ]

# cd sub as command 1 makes the next command run in sub, across an empty
# command 2; then the launcher goes back to the menu directory.
d=$(make_case cd)
pass_file "$d" "cd sub,,pwd -P >'$d/ran3'"
run_launcher "$d"
wait_log "$d" "qelmenu started"
check "cd sub carries to command 3 across an empty command 2" [ "$(cat "$d/ran3" 2>/dev/null)" = "$d/menu/sub" ]
check "qelmenu started in the menu directory" log_has "$d" "qelmenu started in $d/menu\$"

# Only command 3 set: the third line starts with two commas.
d=$(make_case only3)
pass_file "$d" ",,echo only3 >'$d/ran3'; true"
run_launcher "$d"
wait_log "$d" "qelmenu started"
check "only command 3 runs" [ -f "$d/ran3" ]

# WP and two empty commands ending the file.
d=$(make_case wp)
printf 'C:\\MENU,MENU,\r\nQELMENU.SEL,QELMENU.DAT,\r\ntouch wp_ran,,' >"$d/menu/QELPASS.DAT"
run_launcher "$d"
wait_log "$d" "qelmenu started"
check "WP,, at the end of the file runs WP without an error" [ -f "$d/menu/wp_ran" ]
check "WP,, leaves no error line" [ -z "$(screen_of wp | sed -n 25p | tr -d ' ')" ]

# A command that prints a line sounds the alarm once.
d=$(make_case prints)
pass_file "$d" "echo hello,,"
run_launcher "$d"
wait_log "$d" "qelmenu started"
check "a command that prints a line sounds the alarm" [ "$(alarms_in "$d")" = 1 ]
tones=$("$WAV_TONES" "$d/sound.wav" | awk '$1 > 0 {printf "%d ", int(($1 + 50) / 100) * 100}')
check "the alarm is 2700, then twice 2000 2500 (got: $tones)" [ "$tones" = "2700 2000 2500 2000 2500 " ]

# No QELPASS.DAT: the error line in yellow on red at row 25, column 10, the
# alarm once, and qelmenu still started.
d=$(make_case missing)
run_launcher "$d"
wait_log "$d" "qelmenu started"
check "missing QELPASS.DAT shows the error line at row 25, column 10, yellow on red" error_line_shown missing
check "missing QELPASS.DAT sounds the alarm once" [ "$(alarms_in "$d")" = 1 ]
check "missing QELPASS.DAT still starts qelmenu in the current directory" log_has "$d" "qelmenu started in $d/menu\$"

# Item 1 names a directory that does not exist: error line, alarm, and
# qelmenu is looked for where the launcher is.
d=$(make_case baddir)
printf 'C:\\NOWHERE,MENU,\r\nQELMENU.SEL,QELMENU.DAT,\r\n,,\r\n' >"$d/menu/QELPASS.DAT"
run_launcher "$d"
wait_log "$d" "qelmenu started"
check "a missing menu directory shows the error line" error_line_shown baddir
check "a missing menu directory starts qelmenu in the current directory" log_has "$d" "qelmenu started in $d/menu\$"

# No qelmenu anywhere (the script's PATH holds none, even where the package
# is installed): the alarm again, and the launcher ends.
d=$(make_case nomenu)
rm "$d/menu/qelmenu"
run_launcher "$d"
wait_log "$d" "qelbase ended"
check "without qelmenu the launcher ends with an error" log_has "$d" "qelbase ended 1"
check "without qelmenu and QELPASS.DAT the alarm sounds twice" [ "$(alarms_in "$d")" = 2 ]

# COMSPEC naming a missing program: the launcher ends at once, no menu.
d=$(make_case nocomspec)
pass_file "$d" "touch ran,,"
run_launcher "$d" COMSPEC=/nonexistent/shell
wait_log "$d" "qelbase ended"
check "a missing COMSPEC ends the launcher without starting qelmenu" bash -c "! grep -q 'qelmenu started' '$d/log'"
check "a missing COMSPEC runs no command" [ ! -f "$d/menu/ran" ]
check "a missing COMSPEC is reported" bash -c "tmux -L '$TMUX_SOCKET' capture-pane -p -t nocomspec | grep -q 'command interpreter'"

# Bad hand-off files never crash or hang the launcher: each shows the error
# line and qelmenu still starts.
bad_case() {
  local name=$1
  d=$(make_case "$name")
  cat >"$d/menu/QELPASS.DAT"
  run_launcher "$d"
  if wait_log "$d" "qelmenu started"; then
    check "$name QELPASS.DAT: error line, then qelmenu" error_line_shown "$name"
  else
    fail "$name QELPASS.DAT: qelmenu never started"
  fi
}
bad_case empty </dev/null
printf 'C:\\MENU,MENU,\r\nQELMENU.S' | bad_case truncated
for i in $(seq 0 255); do printf "\\$(printf %03o "$i")"; done | tr -d ',' | bad_case binary
{ printf 'C:\\MENU,'; head -c 1048576 /dev/zero | tr '\0' 'x'; printf '\r\n'; } | bad_case hugeline
printf 'C:\\MENU,MENU,\r\nQELMENU.SEL,\r\n' | bad_case fewitems

finish
