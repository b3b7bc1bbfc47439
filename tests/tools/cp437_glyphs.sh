#!/usr/bin/env bash
# Writes tests/fixtures/cp437_glyphs.txt: for each byte 00h-FFh the character
# the PC's screen shows, one line "HH<TAB>glyph" in UTF-8. Bytes 20h-7Eh and
# 80h-FFh come from iconv's CP437 table; iconv keeps 00h-1Fh and 7Fh as
# control codes, so the glyphs the screen shows there are typed below from
# the IBM PC's code chart (00h shows as a blank).
set -eu
out="$(cd "$(dirname "$0")/../fixtures" && pwd)/cp437_glyphs.txt"
controls=(" " "☺" "☻" "♥" "♦" "♣" "♠" "•" "◘" "○" "◙" "♂" "♀" "♪" "♫" "☼"
  "►" "◄" "↕" "‼" "¶" "§" "▬" "↨" "↑" "↓" "→" "←" "∟" "↔" "▲" "▼")
{
  for byte in $(seq 0 255); do
    if ((byte < 32)); then
      glyph=${controls[byte]}
    elif ((byte == 127)); then
      glyph="⌂"
    else
      glyph=$(printf "\\$(printf %03o "$byte")" | iconv -f CP437 -t UTF-8)
    fi
    printf '%02X\t%s\n' "$byte" "$glyph"
  done
} >"$out"
