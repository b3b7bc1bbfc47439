# Helpers of the menu shell's end-to-end tests, sourced after lib.sh: menu
# files made in a menu directory C:\MENU beside links to qelmenu and
# qelbase, qelmenu started there on a virtual clock, and reading its screen.

export LC_ALL=C.UTF-8  # ${line:i:1} takes characters, not bytes

# The keys of entries 0-50 as their labels show them.
KEYS=('*' A B C D E F G H I J K L M N O P Q R S T U V W X Y Z 0 1 2 3 4 5 6 7 8 9
  '!' '@' '#' '$' '%' '^' '&' '(' ')' '-_' '+=' '\|' '`~' '?/')

# put_select FILE PATH-LINE [KEY:COMMANDS...]: a select file whose entries
# have no commands but the given ones ("L:ls -l,,").
put_select() {
  local file=$1 path_line=$2 key entry commands
  shift 2
  {
    echo "$path_line"
    echo "QelMenu Version 5.9"
    echo "<KEY>,COMMAND 1,COMMAND 2,COMMAND 3"
    for key in "${KEYS[@]}"; do
      commands=",,"
      for entry in "$@"; do [ "${entry%%:*}" = "$key" ] && commands=${entry#*:}; done
      printf '<%s>,%s\n' "$key" "$commands"
    done
    echo "<END>"
    echo
  } | crlf >"$file"
}

# put_display FILE LINE...: a display file of the lines and its end marker.
put_display() {
  local file=$1
  shift
  printf '%s\n' "$@" "<*>" | crlf >"$file"
}

BAR="+------------------------------------------------------------------------------+"
# Ten lines: keys A, B, C on row 5, -_, K and Q on row 6, the prompt on row 9.
menu_lines() {
  local title=$1
  printf '%s\n' "$BAR" "|                              $title" "$BAR" "|" \
    "|     <A> Alpha      <B> Beta      <C> Gamma" \
    "|     <-_> Listing   <K> Menu K    <Q> New menu" "|" "|" \
    "|     Press the <KEY> of your choice:" "$BAR"
}

# make_case NAME: drive C: at $TMP/NAME with the menu directory C:\MENU
# holding links to qelmenu and qelbase; prints the drive's directory.
make_case() {
  local dir="$TMP/$1"
  mkdir -p "$dir/MENU"
  ln -s "$QEL_BIN_DIR/qelmenu" "$dir/MENU/qelmenu"
  ln -s "$QEL_BIN_DIR/qelbase" "$dir/MENU/qelbase"
  echo "$dir"
}

# put_menu DIR [KEY:COMMANDS...]: the main menu of C:\MENU.
put_menu() {
  local dir=$1
  shift
  put_select "$dir/MENU/QELMENU.SEL" 'QELMENU,C:\MENU,MENU' "$@"
  mapfile -t lines < <(menu_lines "MAIN MENU")
  put_display "$dir/MENU/QELMENU.DAT" "${lines[@]}"
}

# run_menu DIR [VAR=VALUE...]: qelmenu started from C:\MENU in a session
# named after DIR; its end is logged.
run_menu() {
  local dir=$1
  shift
  start_session "$(basename "$dir")" env QEL_DRIVES="C=$dir" QEL_SOUND="wav:$dir/sound.wav" \
    QEL_CLOCK=2026-12-20T10:00:00 "$@" sh -c \
    "cd '$dir/MENU' && ./qelmenu; echo \"qelmenu ended \$?\" >>'$dir/log'; $HOLD_PANE"
}

shows() { screen_of "$1" | grep -qF -- "$2"; }
wait_shows() { wait_for 10 shows "$1" "$2"; }
ended() { grep -q "qelmenu ended ${2:-}" "$1/log" 2>/dev/null; }
wait_ended() { wait_for 10 ended "$1" "${2:-}"; }
