#!/usr/bin/env bash
# Glyphs and colours end to end: qelkeys' glyph table and colour rows in
# tmux, read back with capture-pane -e, cell by cell: the CP437 glyphs, the
# 24-bit colours of an EGA, what a palette register change does to them, the
# mouse pointer, and the adapters a terminal without 24-bit colour gets.
. "$(dirname "$0")/lib.sh"
export LC_ALL=C.UTF-8  # ${line:i:1} takes characters, not bytes

# start NAME [VAR=VALUE...]: qelkeys in its own session, with the settings.
start() {
  local name=$1
  shift
  start_session "$name" env "$@" "$QEL_BIN_DIR/qelkeys"
  wait_for 10 shows "$name" "Keys and clicks" || fail "$name: qelkeys did not start"
}

# The glyphs of a table row: every other column from column 4.
table_row() { cells "$1" "$2" | sed -n '4~2p' | head -16 | cut -f1 | tr -d '\n'; }

# The 16 colours of an EGA at power-on, as 0xRRGGBB split into r;g;b.
ega=("0;0;0" "0;0;170" "0;170;0" "0;170;170" "170;0;0" "170;0;170" "170;85;0" "170;170;170"
  "85;85;85" "85;85;255" "85;255;85" "85;255;255" "255;85;85" "255;85;255" "255;255;85" "255;255;255")

# TERM in a tmux pane is "screen": 24-bit colour passes, an EGA.
start ega QEL_VIDEO= COLORTERM= NO_COLOR=
check "glyphs 00h-0Fh: the blank, the smileys and the rest" [ "$(table_row ega 3)" = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼" ]
check "glyphs B0h-BFh: shades and lines" [ "$(table_row ega 14)" = "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐" ]
check "glyphs D0h-DFh: lines and blocks" [ "$(table_row ega 16)" = "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀" ]
check "glyphs F0h-FFh end with the square and a no-break space" \
  [ "$(table_row ega 18)" = "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■"$'\u00a0' ]
for colour in $(seq 1 15); do
  check "glyph column $colour is in colour $colour (${ega[colour]})" fg_is ega 3 $((4 + 2 * colour)) "${ega[colour]}"
done
check "glyph column 0 is on grey" [ "$(bg_at ega 3 4)" = "170;170;170" ]
check "colour 5 is purple at power-on" fg_is ega 9 50 "170;0;170"
check "colour 13 is magenta at power-on" fg_is ega 10 50 "255;85;255"
check "the pointer's cell has its colours inverted" \
  [ "$(fg_at ega 13 41) $(bg_at ega 13 41)" = "0;0;0 170;170;170" ]

tm send-keys -t ega F5
wait_for 5 shows ega "register 5 = 8" || fail "F5 did not change the palette"
check "colour 5 with register 5 = 8 is dark blue" wait_for 5 fg_is ega 9 50 "0;0;85"
check "colour 13 with register 13 = 38 is orange" fg_is ega 10 50 "255;170;0"
check "the glyph table's colour 5 changed with it" fg_is ega 3 14 "0;0;85"
check "colour 4 did not change" fg_is ega 3 12 "170;0;0"
tm send-keys -t ega F5
check "F5 again brings purple back" wait_for 5 fg_is ega 9 50 "170;0;170"

# Too small a terminal asks for room; the screen comes back whole.
tm resize-window -t ega -x 70 -y 20
check "a 70x20 terminal asks for room" \
  wait_for 5 shows ega "QEL needs a terminal of at least 80x24 (now 70x20): please enlarge it"
tm resize-window -t ega -x 80 -y 25
check "back at 80x25 the glyph table is shown again" wait_for 5 shows ega "Keys and clicks"
check "back at 80x25 the glyphs are all there" [ "$(table_row ega 14)" = "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐" ]
check "back at 80x25 the colours are too" fg_is ega 9 50 "170;0;170"

start cga QEL_VIDEO=CGA
check "a CGA shows the 16 standard colours: colour 5 is ANSI magenta" fg_is cga 9 50 a5
check "a CGA's colour 9 is ANSI bright blue" fg_is cga 3 22 a12
tm send-keys -t cga F5
check "a CGA refuses the palette" wait_for 5 shows cga "Palette: not programmable here"

start linux QEL_VIDEO= COLORTERM= NO_COLOR= TERM=linux
check "TERM=linux is a CGA" shows linux "Adapter CGA, mode 3, 4 pages"

start mono QEL_VIDEO= NO_COLOR=1
check "NO_COLOR makes a monochrome adapter" shows mono "Adapter MONO, mode 7, 1 pages"
# Colour 8 is black made bright: nothing shows on a monochrome adapter.
check "a monochrome adapter shows the glyphs but in colour 8" [ "$(table_row mono 14)" = "░▒▓│┤╡╢╖ ╣║╗╝╜╛┐" ]

finish
