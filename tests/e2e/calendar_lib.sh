# Helpers of the calendar's end-to-end tests, sourced after lib.sh: a
# schedule file written with CR LF, qelcldr started in its folder on the
# virtual clock of TODAY, its cursor and colours read, an edit with R, the
# closing question, and the demo menu made as scripts/demo.sh makes it.

REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
MONTH_FOOTER="[ <F1> for Help.  Locate date and use <D>ate, <W>eek, <R>eminder, or <N>otes:  ]"
DAY_FOOTER="[ <F1> for Help, <N>otes, <Page> days, <TAB> to edit, or <ESC> to return:      ]"
WEEK_FOOTER="[ <F1> Help, <D>ate, <N>otes, <Page> weeks, <TAB> edits, or <ESC> to return:   ]"
SPAN_QUESTION="     Do you want <2>, <3>, or <4> year span:"

# put_skd FILE LINE...: a schedule file of the lines, CR LF.
put_skd() {
  local file=$1
  shift
  printf '%s\r\n' "$@" >"$file"
}

# run_cldr NAME DIR ARG [VAR=VALUE...]: qelcldr started in DIR (made when
# missing) with the command line ARG, as the shell reads it, in a session
# named NAME; its end is logged in DIR/log.
run_cldr() {
  local name=$1 dir=$2 arg=$3
  shift 3
  mkdir -p "$dir"
  start_session "$name" env QEL_SOUND=off QEL_CLOCK=$TODAY "$@" sh -c \
    "cd '$dir' && '$QEL_BIN_DIR/qelcldr' $arg; echo \"qelcldr ended \$?\" >>'$dir/log'; $HOLD_PANE"
}
# cldr_ended DIR [STATUS]: the qelcldr run_cldr started there has ended
# (with that status).
cldr_ended() { grep -q "qelcldr ended ${2:-}" "$1/log" 2>/dev/null; }
# calendar_pid NAME: the qelcldr the session's shell runs.
calendar_pid() { pgrep -P "$(tm display -p -t "$1" '#{pane_pid}')" -x qelcldr; }

pane() { tm display -p -t "$1" "$2"; }
# cursor_at NAME: the cursor's row and column, 1-based.
cursor_at() { pane "$1" '#{cursor_y} #{cursor_x}' | awk '{ print $1 + 1 "," $2 + 1 }'; }
not() { ! "$@"; }
# colours KIND NAME ROW COL...: the fg or bg of those cells, joined by "/".
colours() {
  local kind=$1 name=$2 row=$3 col out=()
  shift 3
  for col; do out+=("$("${kind}_at" "$name" "$row" "$col")"); done
  local IFS=/
  echo "${out[*]}"
}
# colours_are KIND NAME ROW "COL..." WANT
colours_are() { [ "$(colours "$1" "$2" "$3" $4)" = "$5" ]; }

# edit NAME TEXT [OPENED TYPED]: R on the cursor's date, the text typed,
# Enter, and the month display back. R has opened the editor when row 25
# asks for Enter, or when row 14 shows OPENED; the text is typed when row
# 14 shows it, or TYPED. At most 15 characters: more at once are a flood,
# taken as pasted, and so are keys that come right after it.
edit() {
  local opened=(25 "<ENTER> when correct") typed=(14 "$2")
  (($# > 2)) && opened=(14 "$3") typed=(14 "$4")
  tm send-keys -t "$1" r
  wait_row_has "$1" "${opened[@]}" || fail "$1: R opened no editor (for '$2')"
  tm send-keys -t "$1" -l "$2"
  wait_row_has "$1" "${typed[@]}" || fail "$1: '$2' was not typed"
  tm send-keys -t "$1" Enter
  wait_row_has "$1" 25 "$MONTH_FOOTER" || fail "$1: Enter did not end the edit of '$2'"
}

# close_with NAME KEY: the closing question answered with KEY after a lone Esc.
close_with() {
  tm send-keys -t "$1" Escape
  wait_row_has "$1" 25 "Are you finished with QelCalendar" || fail "$1: Esc did not ask the closing question"
  tm send-keys -t "$1" "$2"
}

# make_demo DIR [FILE...]: the demo menu in DIR, made as scripts/demo.sh
# makes it, with the files beside it.
make_demo() {
  local demo=$1 path_part select_file
  shift
  mkdir -p "$demo"
  cp "$REPO"/data/QELMENU.SEL "$REPO"/data/QELMENU.DAT "$REPO"/data/QELMENU_.SEL \
    "$REPO"/data/QELMENU_.DAT "$REPO"/data/QELMENU.DOC "$@" "$demo"/
  path_part=$(printf '%s' "${demo#/}" | tr '/' '\\')
  for select_file in "$demo/QELMENU.SEL" "$demo/QELMENU_.SEL"; do
    PATH_DEFINITION="C:\\$path_part,$path_part" perl -0pi -e \
      's/\AQELMENU,C:\\,QEL\r\n/"QELMENU,$ENV{PATH_DEFINITION}\r\n"/e' "$select_file"
  done
}
# run_demo NAME DIR CLOCK: qelmenu started in the demo menu of DIR on the
# virtual clock of CLOCK, with the built programs on its PATH.
run_demo() {
  start_session "$1" env QEL_SOUND=off QEL_CLOCK="$3" PATH="$QEL_BIN_DIR:$PATH" sh -c \
    "cd '$2' && '$QEL_BIN_DIR/qelmenu'; $HOLD_PANE"
}
