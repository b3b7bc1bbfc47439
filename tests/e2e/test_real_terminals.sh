#!/usr/bin/env bash
# Keys in the real emulators: xterm, and kitty where it starts with software
# rendering, under Xvfb, running qelkeys --log; each key of the table is sent
# with xdotool (real input events with the pointer over the window: xterm
# ignores events sent to a window id) and the line qelkeys logged for it is
# checked; and the menu in xterm at its default size. Without Xvfb, xterm or
# xdotool the test says so and passes.
. "$(dirname "$0")/lib.sh"

for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "skip - no $tool (scripts/install_packages.sh test installs it)"; finish; exit 0; }
done
# -noreset: the server otherwise resets when its last client leaves (each
# xdotool call is one), refusing a terminal that connects meanwhile.
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp -noreset 3>"$TMP/display" 2>"$TMP/xvfb.log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; kill $(jobs -p) 2>/dev/null; cleanup' EXIT
display_known() { [ -s "$TMP/display" ]; }
wait_for 20 display_known || { fail "Xvfb did not start: $(cat "$TMP/xvfb.log")"; finish; }
export DISPLAY=":$(head -n 1 "$TMP/display")"
# The number is told before the server takes clients on a loaded machine.
display_answers() { xdotool getmouselocation >/dev/null 2>&1; }
wait_for 20 display_answers || { fail "Xvfb took no client: $(cat "$TMP/xvfb.log")"; finish; }
export QEL_SOUND=off

lines_of() { [ -f "$1" ] && wc -l <"$1" || echo 0; }
# more_lines FILE N: FILE has more than N lines.
more_lines() { [ "$(lines_of "$1")" -gt "$2" ]; }

# run_table NAME LOG: each key of the table on standard input
# ("xdotool-key<TAB>pattern of the logged line" a line) sent and its line
# checked. The table comes by redirection, not through a pipe, so that the
# checks run in this shell.
# é is on no key of the keyboard's map: xdotool binds it to a spare key for
# the moment it sends it and unbinds it after, and a terminal on a loaded
# machine may look the key up only after that and find nothing; é is then
# sent again.
run_table() {
  local name=$1 log=$2 key pattern before line tries
  while IFS=$'\t' read -r key pattern; do
    [ -z "$key" ] && continue
    before=$(lines_of "$log")
    tries=1
    [ "$key" = eacute ] && tries=3
    until xdotool key --clearmodifiers "$key" && wait_for 5 more_lines "$log" "$before"; do
      tries=$((tries - 1))
      ((tries > 0)) || break
    done
    if more_lines "$log" "$before"; then
      line=$(sed -n "$((before + 1))p" "$log")
      if [[ $line =~ ^$pattern ]]; then pass "$name: $key"; else fail "$name: $key gave '$line'"; fi
    else
      fail "$name: $key logged nothing"
    fi
  done
}

# start_terminal NAME LOG COMMAND...: the emulator running qelkeys --log LOG;
# true once a warm-up key reaches the log with the pointer over its window.
start_terminal() {
  local name=$1 log=$2 window=
  shift 2
  "$@" >"$TMP/$name.out" 2>&1 &
  local deadline=$((SECONDS + 30))
  until [ -n "$window" ]; do
    [ $SECONDS -ge $deadline ] && return 1
    window=$(xdotool search --onlyvisible --pid $! 2>/dev/null | head -n 1)
    [ -z "$window" ] && sleep 0.1
  done
  xdotool mousemove --window "$window" 200 150
  until more_lines "$log" 0; do
    [ $SECONDS -ge $deadline ] && return 1
    xdotool key z
    wait_for 1 more_lines "$log" 0
  done
  CLICK_WINDOW=$window
}

# The keys both terminals give alike: the PC's codes (the character, or 255
# + the scan code) and shift flags.
common_keys() {
  cat <<'TABLE'
F1	key code 314 ascii 0 scan 59 shift 00000000
shift+F1	key code 339 .* shift 00000010
ctrl+F1	key code 349 .* shift 00000100
alt+F1	key code 359 .* shift 00001000
F3	key code 316 ascii 0 scan 61 shift 00000000
shift+F3	key code 341 .* shift 00000010
ctrl+F3	key code 351 .* shift 00000100
alt+F3	key code 361 .* shift 00001000
F5	key code 318 
F11	key code 388 
shift+F12	key code 391 
ctrl+F12	key code 393 
alt+F12	key code 395 
Return	key code 13 ascii 13 scan 28 
ctrl+m	key code 13 ascii 13 scan 50 shift 00000100
Tab	key code 9 ascii 9 scan 15 
ctrl+i	key code 9 ascii 9 scan 23 shift 00000100
BackSpace	key code 8 ascii 8 scan 14 
ctrl+h	key code 8 ascii 8 scan 35 shift 00000100
ctrl+Left	key code 370 
ctrl+Right	key code 371 
ctrl+Home	key code 374 
ctrl+Prior	key code 387 
shift+Tab	key code 270 
ctrl+Tab	key code 403 
Insert	key code 337 
Delete	key code 338 
alt+a	key code 285 .* shift 00001000
alt+q	key code 271 
alt+1	key code 375 
alt+0	key code 384 
alt+backslash	key code 298 
alt+slash	key code 308 
ctrl+bracketleft	key code 27 ascii 27 scan 26 shift 00000100
ctrl+2	key code 258 
Escape	key code 27 ascii 27 scan 1 
a	key code 97 ascii 97 scan 30 
shift+a	key code 65 ascii 65 scan 30 shift 00000010
eacute	key code 130 ascii 130 scan 0 
TABLE
}

check_click() {
  local name=$1 log=$2 before
  before=$(lines_of "$log")
  xdotool mousemove --window "$CLICK_WINDOW" 120 120 click 1
  if wait_for 5 more_lines "$log" "$before"; then
    check "$name: a left click is logged" bash -c "sed -n '$((before + 1))p' '$log' | grep -q '^click buttons 001 '"
  else
    fail "$name: a click logged nothing"
  fi
}

# xterm with its defaults: modifyOtherKeys tells Ctrl-M and the Alt keys
# apart; keypad keys arrive as the main keys, Alt-Enter as nothing.
if command -v xterm >/dev/null; then
  log=$TMP/xterm.log
  if start_terminal xterm "$log" xterm -geometry 80x25 -e "$QEL_BIN_DIR/qelkeys" --log "$log"; then
    run_table xterm "$log" < <(common_keys; cat <<'TABLE'
KP_Add	key code 43 ascii 43 scan 13 shift 00000010
KP_Enter	key code 13 ascii 13 scan 28 
alt+KP_1	key code 49 ascii 49 scan 2 shift 00000000
TABLE
    )
    check_click xterm "$log"
  else
    fail "xterm did not start: $(cat "$TMP/xterm.out"); Xvfb: $(cat "$TMP/xvfb.log")"
  fi
else
  echo "skip - no xterm (scripts/install_packages.sh test installs it)"
fi

# The menu in xterm at its default size, 80x24: it runs at once (no request
# for room), answers F1 with its help window and a key letter with the
# entry's command. What it shows is read from its screenshots (SIGUSR1).
. "$(dirname "$0")/menu_lib.sh"
shots_of() { ls "$1"/*.BIN 2>/dev/null | wc -l; }
more_shots() { [ "$(shots_of "$1")" -gt "$2" ]; }
# page_text DIR PID: the text of a fresh screenshot of the program, a row a line.
page_text() {
  local before
  before=$(shots_of "$1")
  kill -USR1 "$2" 2>/dev/null || return 1
  wait_for 5 more_shots "$1" "$before" || return 1
  perl -e 'local $/; my $p = <STDIN>; for my $r (0 .. 24) {
    print join("", map { substr($p, ($r * 80 + $_) * 2, 1) } 0 .. 79), "\n" }' <"$(ls -t "$1"/*.BIN | head -n 1)"
}
page_shows() { page_text "$1" "$2" | grep -qF -- "$3"; }
if command -v xterm >/dev/null; then
  m=$(make_case xterm-menu)
  put_menu "$m" "B:touch '$m/chosen',,"
  mkdir -p "$m/shots"
  xterm -e sh -c "stty size >'$m/size'; echo \$\$ >'$m/pid'; cd '$m/MENU' && \
    exec env QEL_DRIVES='C=$m' QEL_SCREENSHOTS='$m/shots' ./qelmenu" >"$TMP/xterm-menu.out" 2>&1 &
  xterm_pid=$!
  if wait_for 30 test -s "$m/pid"; then
    menu_pid=$(cat "$m/pid")
    check "xterm opens at 80x24" [ "$(cat "$m/size")" = "24 80" ]
    window_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1 | grep -q .; }
    wait_for 30 window_of "$xterm_pid" || fail "no window of xterm"
    xdotool mousemove --window "$(xdotool search --onlyvisible --pid "$xterm_pid" | head -n 1)" 200 150
    check "xterm at 80x24: the menu shows" wait_for 10 page_shows "$m/shots" "$menu_pid" "Press the <KEY> of your choice:"
    xdotool key F1
    check "xterm at 80x24: F1 opens the help window" \
      wait_for 10 page_shows "$m/shots" "$menu_pid" "< Press any <KEY> to continue >"
    xdotool key x
    check "xterm at 80x24: a key puts the menu back" \
      wait_for 10 page_shows "$m/shots" "$menu_pid" "|     <A> Alpha      <B> Beta      <C> Gamma"
    xdotool key b
    check "xterm at 80x24: the key letter B runs its entry's command" wait_for 10 test -f "$m/chosen"
  else
    fail "xterm did not start the menu: $(cat "$TMP/xterm-menu.out")"
  fi
  kill "$xterm_pid" 2>/dev/null
fi

# kitty by its own protocol, with no shortcuts of its own (Ctrl-Tab is one).
if ! command -v kitty >/dev/null; then
  echo "skip - no kitty installed"
else
  log=$TMP/kitty.log
  mkdir -p "$TMP/kitty-home"
  if start_terminal kitty "$log" env HOME="$TMP/kitty-home" XDG_CONFIG_HOME="$TMP/kitty-home" \
    LIBGL_ALWAYS_SOFTWARE=1 kitty --config NONE -o clear_all_shortcuts=yes -o initial_window_width=80c \
    -o initial_window_height=25c "$QEL_BIN_DIR/qelkeys" --log "$log"; then
    run_table kitty "$log" < <(common_keys; cat <<'TABLE'
KP_Add	key code 43 ascii 43 scan 78 
KP_Subtract	key code 45 ascii 45 scan 74 
KP_Multiply	key code 42 ascii 42 scan 55 
KP_Divide	key code 47 ascii 47 scan 224 
KP_Enter	key code 13 ascii 13 scan 224 
alt+Return	key code 283 
alt+KP_1	key code 1 ascii 1 scan 0 shift 00000000
TABLE
    )
    # Alt held over two keypad digits: one character when it is let go.
    before=$(lines_of "$log")
    xdotool keydown alt key KP_6 key KP_5 keyup alt
    if wait_for 5 more_lines "$log" "$before"; then
      check "kitty: Alt with keypad 6 and 5 types A" \
        bash -c "sed -n '$((before + 1))p' '$log' | grep -q '^key code 65 ascii 65 scan 0 shift 00000000'"
    else
      fail "kitty: Alt with keypad 6 and 5 logged nothing"
    fi
    check_click kitty "$log"
  else
    echo "skip - kitty does not start under Xvfb here: $(tail -n 3 "$TMP/kitty.out")"
  fi
fi
finish
