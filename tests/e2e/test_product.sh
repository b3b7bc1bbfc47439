#!/usr/bin/env bash
# The suite as a product: --help and --version of every program, a menu of
# one's own by qelmenu --new, the manual pages without warnings, the Debian
# package's files and a run of what it unpacks, and the menu centred in a
# terminal larger than 80x25 with a click on it taken as its key.
. "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8

BUILD=$(cd "$QEL_BIN_DIR/.." && pwd)
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
PROGRAMS=(qelmenu qelbase qelcldr qelkeys)

# --help and --version answer on stdout with status 0, without a terminal.
for program in "${PROGRAMS[@]}"; do
  check "$program --version names it and the build's version $VERSION" \
    [ "$("$QEL_BIN_DIR/$program" --version </dev/null)" = "$program (QEL desktop suite) $VERSION" ]
  help=$("$QEL_BIN_DIR/$program" --help </dev/null)
  check "$program --help shows its usage and the settings" \
    eval '[[ $help == "usage: $program"* && $help == *QEL_DRIVES* && $help == *COMSPEC* && $help == *qel/settings* && $help == *"man $program"* ]]'
done
check "qelbase without a terminal names itself" \
  eval '[ "$("$QEL_BIN_DIR/qelbase" </dev/null 2>&1)" = "qelbase: needs a terminal: standard input and output must both be one" ]'
check "qelmenu with an unknown option shows its usage and fails" \
  eval '! "$QEL_BIN_DIR/qelmenu" --bogus 2>"$TMP/usage" && grep -q "^usage: qelmenu" "$TMP/usage"'

# data_matches DIR: the files qelmenu --new wrote are data/'s, byte for byte,
# but for the path definition of the select files, which names C:\MINE.
data_matches() {
  local dir=$1 name
  for name in QELMENU.DAT QELMENU_.DAT QELMENU.DOC QELBASE.HLP QELCLDR.SKD QELMENU.SCN; do
    cmp -s "$SOURCE/data/$name" "$dir/$name" || return 1
  done
  for name in QELMENU.SEL QELMENU_.SEL; do
    [ "$(head -n 1 "$dir/$name")" = $'QELMENU,C:\\MINE,MINE\r' ] || return 1
    cmp -s <(tail -n +2 "$SOURCE/data/$name") <(tail -n +2 "$dir/$name") || return 1
  done
}

drive="$TMP/drive"
mkdir -p "$drive"
check "qelmenu --new writes a menu into a new directory" \
  env QEL_DRIVES="C=$drive" "$QEL_BIN_DIR/qelmenu" --new "$drive/MINE" >/dev/null
check "its files are data/'s with the path definition filled in" data_matches "$drive/MINE"
printf 'changed by the user' >"$drive/MINE/QELMENU.DAT"
check "a second --new refuses to overwrite the menu" \
  eval '! env QEL_DRIVES="C=$drive" "$QEL_BIN_DIR/qelmenu" --new "$drive/MINE" 2>"$TMP/refusal"'
check "it says why" grep -q "is there already: a menu is not overwritten" "$TMP/refusal"
check "and the user's file is kept" [ "$(cat "$drive/MINE/QELMENU.DAT")" = "changed by the user" ]
(cd "$drive/MINE" && cp "$SOURCE/data/QELMENU.DAT" .)

# The manual pages: no warning from man or groff.
for page in "$SOURCE"/man/*.1; do
  warnings=$(man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null; groff -ww -z -man "$page" 2>&1)
  [ -z "$warnings" ] || echo "$warnings"
  check "$(basename "$page") formats without warnings" [ -z "$warnings" ]
  check "$(basename "$page") names the settings file" grep -q 'qel/settings' "$page"
done

# The Debian package: its files, and the programs it unpacks run.
if cpack -G DEB -B "$TMP/pkg" --config "$BUILD/CPackConfig.cmake" >"$TMP/cpack.log" 2>&1; then
  deb=$(ls "$TMP"/pkg/*.deb)
  dpkg-deb -c "$deb" | awk '{print $6}' >"$TMP/contents"
  for file in "${PROGRAMS[@]/#/./usr/bin/}" ./usr/libexec/qel/qelcldr-ics ./usr/share/qel/QELMENU.SEL \
    ./usr/share/qel/QELMENU.DAT \
    ./usr/share/qel/QELMENU_.SEL ./usr/share/qel/QELMENU_.DAT ./usr/share/qel/QELMENU.DOC \
    ./usr/share/qel/QELBASE.HLP ./usr/share/qel/QELCLDR.SKD ./usr/share/qel/QELMENU.SCN \
    ./usr/share/man/man1/qelmenu.1 \
    ./usr/share/man/man1/qelbase.1 ./usr/share/man/man1/qelcldr.1 ./usr/share/man/man1/qelkeys.1; do
    check "the package holds $file" grep -qx -- "$file" "$TMP/contents"
  done
  dpkg -x "$deb" "$TMP/root"
  check "the unpacked qelmenu --version runs" \
    [ "$("$TMP/root/usr/bin/qelmenu" --version)" = "qelmenu (QEL desktop suite) $VERSION" ]
  check "the unpacked qelmenu --new finds its share/qel" \
    env QEL_DRIVES="C=$drive" "$TMP/root/usr/bin/qelmenu" --new "$drive/FROMDEB" >/dev/null
  check "the unpacked qelcldr finds its iCalendar part" \
    eval '(cd "$drive/FROMDEB" && "$TMP/root/usr/bin/qelcldr" --export-ics "$TMP/deb.ics") && grep -q "^BEGIN:VCALENDAR" "$TMP/deb.ics"'
else
  cat "$TMP/cpack.log"
  fail "cpack makes the package"
fi

# The menu in a 100x30 terminal: the 80x25 screen from row 3, column 11,
# the margin black; a click on the key U of the screen's row 11, column 8
# opens that entry's sub-menu.
tm -f /dev/null new-session -d -s big -x 100 -y 30 env QEL_DRIVES="C=$drive" QEL_SOUND=off \
  QEL_CLOCK=2026-12-20T10:00:00 PATH="$QEL_BIN_DIR:$PATH" sh -c "cd '$drive/MINE' && qelmenu; $HOLD_PANE"
# text_at ROW COL LENGTH: the characters there (cut -c counts bytes).
text_at() {
  local line
  line=$(screen_of big | sed -n "$1p")
  printf '%s' "${line:$2-1:$3}"
}
top_left() { [ "$(text_at 3 11 1)" = "╔" ]; }
check "the menu's frame starts at row 3, column 11" wait_for 10 top_left
check "rows 1-2 are margin" eval '[ -z "$(screen_of big | sed -n 1,2p | tr -d " \n")" ]'
check "the margin is black" [ "$(bg_at big 5 3)" = "0;0;0" ]
check "row 13 shows the entry of U at column 18" [ "$(text_at 13 17 3)" = "<U>" ]

# SIGUSR1 saves the shown page; scripts/screenshot.sh makes it a 640x400
# PNG whose cell 2,2 has the background the terminal shows there.
menu_pid=$(pgrep -P "$(tm display -p -t big '#{pane_pid}')" -x qelmenu)
kill -USR1 "$menu_pid"
check "SIGUSR1 saves the screen as 4000 bytes" wait_for 10 eval '[ "$(stat -c %s "$drive/MINE/qelmenu-001.BIN" 2>/dev/null)" = 4000 ]'
check "with the palette registers beside it" [ "$(stat -c %s "$drive/MINE/qelmenu-001.PAL")" = 16 ]
check "its first cell is the frame's corner" [ "$(head -c 1 "$drive/MINE/qelmenu-001.BIN" | od -An -tx1 | tr -d ' ')" = c9 ]
if command -v ansilove >/dev/null; then
  "$SOURCE/scripts/screenshot.sh" "$drive/MINE/qelmenu-001.BIN" "$TMP/menu.png" >/dev/null
  check "the picture is 640x400 with cell 2,2 in the background the terminal shows" \
    [ "$(python3 "$SOURCE/tests/tools/png_pixel.py" "$TMP/menu.png" 12 24)" = "640x400 $(bg_at big 4 12)" ]
else
  fail "ansilove is installed by the test command"
fi
tm send-keys -t big -H 1b 5b 3c 30 3b 31 38 3b 31 33 4d
tm send-keys -t big -H 1b 5b 3c 30 3b 31 38 3b 31 33 6d
check "the click on U opens its sub-menu, made from the templates" wait_for 10 test -f "$drive/MINE/QELMENUU.SEL"

finish
