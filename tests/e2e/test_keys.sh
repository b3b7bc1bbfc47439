#!/usr/bin/env bash
# Keys end to end: each key sent through tmux reaches qelkeys with the code a
# program polling the PC sees (the character, or 255 + the scan code) and its
# shift flags; keys tmux cannot send go in as the raw bytes of the kitty
# protocol and modifyOtherKeys; a click as raw SGR mouse bytes.
. "$(dirname "$0")/lib.sh"

start_session keys sh -c "'$QEL_BIN_DIR/qelkeys'; echo \"qelkeys ended \$?\"; $HOLD_PANE"
wait_for 10 shows keys "Keys and clicks" || { fail "qelkeys did not start"; finish; }

newest() { screen_of keys | sed -n 21p; }
newest_matches() { [[ "$(newest)" =~ $1 ]]; }

# expect WHAT PATTERN SEND-KEYS-ARGUMENTS...: the next event shown matches
# PATTERN (after its number).
events=0
expect() {
  local what=$1 pattern=$2
  shift 2
  events=$((events + 1))
  tm send-keys -t keys "$@"
  if wait_for 5 newest_matches "^#$events +$pattern"; then pass "$what"; else fail "$what: $(newest)"; fi
}
no_flags="shift 00000000"
ctrl="shift 00000100"
alt="shift 00001000"

expect "F1 is 314" "code 314 .*$no_flags" F1
expect "F2 is 315" "code 315 " F2
expect "F7 is 320" "code 320 " F7
expect "Home is 326" "code 326 " Home
expect "Up is 327" "code 327 " Up
expect "PgUp is 328" "code 328 " PPage
expect "Left is 330" "code 330 " Left
expect "Right is 332" "code 332 " Right
expect "End is 334" "code 334 " End
expect "Down is 335" "code 335 " Down
expect "PgDn is 336" "code 336 " NPage
expect "Ins is 337" "code 337 " IC
expect "Del is 338" "code 338 " DC
expect "Shift-Tab is 270" "code 270 " BTab
expect "Ctrl-Left is 370" "code 370 .*$ctrl" C-Left
expect "Ctrl-Right is 371" "code 371 .*$ctrl" C-Right
expect "Ctrl-End is 372" "code 372 .*$ctrl" C-End
expect "Ctrl-PgDn is 373" "code 373 .*$ctrl" C-NPage
expect "Ctrl-Home is 374" "code 374 .*$ctrl" C-Home
expect "Ctrl-PgUp is 387" "code 387 .*$ctrl" C-PPage

# Alt and a letter: 255 + the letter key's scan code.
scan_of_letter=(30 48 46 32 18 33 34 35 23 36 37 38 50 49 24 25 16 19 31 20 22 47 17 45 21 44)
letters=abcdefghijklmnopqrstuvwxyz
for ((i = 0; i < 26; i++)); do
  letter=${letters:i:1}
  code=$((255 + scan_of_letter[i]))
  expect "Alt-${letter^^} is $code" "code $code .*$alt" "M-$letter"
done
for digit in 1 2 3 4 5 6 7 8 9 0; do
  code=$((digit == 0 ? 384 : 374 + digit))
  expect "Alt-$digit is $code" "code $code .*$alt" "M-$digit"
done
expect "Alt-minus is 385" "code 385 " M--
expect "Alt-equals is 386" "code 386 " M-=
expect "Alt-backslash is 298" "code 298 " 'M-\'
expect "Alt-backquote is 296" "code 296 " 'M-`'
expect "Alt-slash is 308" "code 308 " M-/

expect "Ctrl-E is 5 with the Ctrl flag" "code +5 ascii +5 .*$ctrl" C-e
expect "Enter is 13 from the Enter key" "code +13 ascii +13 scan +28 .*$no_flags" Enter
expect "a is 97 with upper 65" "code +97 .*upper +65 " a
expect "7 is digit 7" "code +55 .*digit 7 " 7
expect "Ctrl-M by the kitty protocol is 13 from the M key with Ctrl" "code +13 ascii +13 scan +50 .*$ctrl" \
  -H 1b 5b 31 30 39 3b 35 75
expect "Ctrl-M by modifyOtherKeys is 13 from the M key with Ctrl" "code +13 ascii +13 scan +50 .*$ctrl" \
  -H 1b 5b 32 37 3b 35 3b 31 30 39 7e
expect "Ctrl-I by the kitty protocol is 9 from the I key with Ctrl" "code +9 ascii +9 scan +23 .*$ctrl" \
  -H 1b 5b 31 30 35 3b 35 75
expect "Ctrl-I by modifyOtherKeys is 9 from the I key with Ctrl" "code +9 ascii +9 scan +23 .*$ctrl" \
  -H 1b 5b 32 37 3b 35 3b 31 30 35 7e

# Left press at column 10, row 5, then its release.
expect "a left click at row 5 column 10" "click buttons 001 row +5 col 10 x +72 y +32" \
  -H 1b 5b 3c 30 3b 31 30 3b 35 4d 1b 5b 3c 30 3b 31 30 3b 35 6d
check "the mouse line follows the pointer" shows keys "Mouse at row  5 col 10 (x  72 y  32), buttons 000"
check "the program asked for SGR mouse reports" [ "$(tm display -p -t keys '#{mouse_any_flag} #{mouse_sgr_flag}')" = "1 1" ]

# A lone Esc, in a send-keys call of its own, is Esc once the wait is up;
# a second one ends qelkeys.
expect "a lone Esc is 27" "code +27 ascii +27 scan +1 " Escape
tm send-keys -t keys Escape
check "Esc twice ends qelkeys" wait_for 5 shows keys "qelkeys ended 0"

finish
