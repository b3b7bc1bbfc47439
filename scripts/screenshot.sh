#!/usr/bin/env bash
# Turns a screen saved by SIGUSR1 (PROGRAM-NNN.BIN, 4000 bytes of character
# and attribute, and PROGRAM-NNN.PAL, the 16 palette registers beside it)
# into a PNG with ansilove, in the colours the palette registers gave:
#
#   scripts/screenshot.sh SCREEN.BIN [PICTURE.PNG]
#
# To take one: start a program with QEL_SCREENSHOTS=DIR set (or in the
# directory to hold it) and send it SIGUSR1 (kill -USR1 PID). Installs
# ansilove when missing.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: $0 SCREEN.BIN [PICTURE.PNG]" >&2; exit 2; }
bin=$1
png=${2:-${bin%.*}.png}
pal=${bin%.*}.PAL
[ "$(stat -c %s "$bin")" = 4000 ] || { echo "$0: $bin is not a 4000-byte screen" >&2; exit 1; }
command -v ansilove >/dev/null || "$repo/scripts/install_packages.sh" screenshot
xbin=$(mktemp --suffix=.xb)
trap 'rm -f "$xbin"' EXIT
# An XBin file: its header (80x25 cells of 16 lines, a palette, no font,
# no blinking so bit 7 is the bright background, as on the EGA of the
# programs), the 16 colours as the registers' 6-bit rgbRGB values give
# them in 0-63 steps (primary 42, secondary 21), then the cells.
{
  printf 'XBIN\x1a\x50\x00\x19\x00\x10\x09'
  if [ -f "$pal" ]; then
    od -An -v -tu1 "$pal" | tr -s ' ' '\n' | sed '/^$/d'
  else
    printf '%s\n' 0 1 2 3 4 5 20 7 56 57 58 59 60 61 62 63  # the power-on registers
  fi | while read -r v; do
    printf "\\$(printf '%03o' $((((v >> 2 & 1) * 42 + (v >> 5 & 1) * 21))))"
    printf "\\$(printf '%03o' $((((v >> 1 & 1) * 42 + (v >> 4 & 1) * 21))))"
    printf "\\$(printf '%03o' $((((v & 1) * 42 + (v >> 3 & 1) * 21))))"
  done
  cat "$bin"
} >"$xbin"
ansilove -q -o "$png" "$xbin" >/dev/null
echo "$png"
