#!/usr/bin/env bash
# The menu shell and the launcher where files and settings go wrong: quoted
# commas through the hand-off and a save, a menu that vanished while its
# command ran, a hand-off file of garbage, hand-offs that fail.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/menu_lib.sh"

# A command holding a comma in quotes runs whole through the launcher, and
# a save (opening a sub-menu entry whose keys were empty) writes the select
# file back byte for byte.
d=$(make_case quoted)
put_menu "$d" "A:\"echo a,b >'$d/OUT'\",," "K:[MENU],,"
put_select "$d/MENU/QELMENUK.SEL" 'QELMENU,C:\MENU,MENU' '*:[MENU],.,.'
mapfile -t lines < <(menu_lines "MENU K")
put_display "$d/MENU/QELMENUK.DAT" "${lines[@]}"
cp "$d/MENU/QELMENU.SEL" "$d/before.sel"
run_menu "$d"
wait_shows quoted "MAIN MENU" || fail "qelmenu did not start"
tm send-keys -t quoted a
wait_for 10 test -f "$d/OUT" || fail "the launcher did not run the command"
check "the quoted command ran whole" [ "$(cat "$d/OUT" 2>/dev/null)" = "a,b" ]
check "QELPASS.DAT holds it in quotes" [ "$(sed -n 3p "$d/MENU/QELPASS.DAT")" = "\"echo a,b >'$d/OUT'\",,"$'\r' ]
wait_shows quoted "MAIN MENU" || fail "qelmenu did not come back"
# Entry K's empty keys: choosing it saves the select file with "_" keys
# (and the shell's banner).
sed -e "s/^<K>,\[MENU\],,/<K>,[MENU],_,_/" -e "2s/.*/QelMenu Version 5.9  menu shell of the QEL desktop\r/" \
  "$d/before.sel" >"$d/expected.sel"
tm send-keys -t quoted k
wait_shows quoted "QELMENU_.SEL not available" || fail "K did not look for the templates"
check "the save keeps the quoted comma byte for byte" cmp -s "$d/MENU/QELMENU.SEL" "$d/expected.sel"

# A command removes its own sub-menu's select file: back from the launcher,
# the main menu with the not-available message, and its entries work.
d=$(make_case vanished)
put_menu "$d" "B:echo ran >'$d/ranB',," "U:[MENU],U,U"
put_select "$d/MENU/QELMENUU.SEL" 'QELMENU,C:\MENU,MENU' "A:rm QELMENUU.SEL,,"
mapfile -t lines < <(menu_lines "MENU U")
put_display "$d/MENU/QELMENUU.DAT" "${lines[@]}"
run_menu "$d"
wait_shows vanished "MAIN MENU" || fail "qelmenu did not start"
tm send-keys -t vanished u
wait_shows vanished "MENU U" || fail "U did not open sub-menu U"
tm send-keys -t vanished a
check "back at the main menu with the sub-menu's message" wait_shows vanished "[ QELMENUU.SEL not available! ]"
check "... and no path prompt" bash -c "! tmux -L '$TMUX_SOCKET' capture-pane -p -t vanished | grep -qF 'Current Drive'"
# A key that comes while the message still flashes only ends the flashing,
# so B is sent again until its command has run.
b_runs() {
  local try
  for try in 1 2 3; do
    tm send-keys -t vanished b
    wait_for 3 test -f "$d/ranB" && return 0
  done
  return 1
}
check "the main menu's entries run" b_runs

# QELPASS.DAT of garbage: a start from DOS with the banner; Esc deletes it.
d=$(make_case garbage)
put_menu "$d"
head -c 300 /dev/urandom | tr -d ',\032' >"$d/MENU/QELPASS.DAT"
printf '\r\nx,y,z,w\r\n' >>"$d/MENU/QELPASS.DAT"
run_menu "$d"
check "a garbage hand-off file starts as from DOS" wait_shows garbage "QelMenu Version 5.9"
check "... on the main menu" wait_shows garbage "MAIN MENU"
tm send-keys -t garbage Escape
wait_ended "$d" 0 || fail "Esc did not end qelmenu"
check "Esc deletes the garbage hand-off file" [ ! -e "$d/MENU/QELPASS.DAT" ]

# A hand-off file that cannot be written (the menu directory deleted under
# the shell) has its own message; the launcher's stays for the launcher.
d=$(make_case unwritable)
put_menu "$d" "A:echo ran,,"
run_menu "$d"
wait_shows unwritable "MAIN MENU" || fail "qelmenu did not start"
mv "$d/MENU" "$d/AWAY"
tm send-keys -t unwritable a
check "an unwritable hand-off file says so" wait_shows unwritable "< QELPASS.DAT could not be written! >"
mv "$d/AWAY" "$d/MENU"
check "... and nothing ran" [ ! -e "$d/MENU/QELPASS.DAT" ]

# No launcher in the menu directory, beside qelmenu or on PATH.
d=$(make_case nolauncher)
rm "$d/MENU/qelmenu" "$d/MENU/qelbase"
cp "$QEL_BIN_DIR/qelmenu" "$d/MENU/qelmenu"
put_menu "$d" "A:echo ran,,"
run_menu "$d"
wait_shows nolauncher "MAIN MENU" || fail "qelmenu did not start"
tm send-keys -t nolauncher a
check "a missing launcher is reported as such" wait_shows nolauncher "< QELBASE.EXE not found! >"

# A COMSPEC that cannot be run is named by the launcher on the normal screen.
d=$(make_case comspec)
put_menu "$d" "A:echo ran,,"
run_menu "$d" COMSPEC=/no/such/shell
wait_shows comspec "MAIN MENU" || fail "qelmenu did not start"
tm send-keys -t comspec a
check "the launcher names the COMSPEC it cannot run" wait_shows comspec "/no/such/shell"
check "... on the normal screen" [ "$(tm display-message -p -t comspec '#{alternate_on}')" = 0 ]
check "... not the launcher-missing message" bash -c "! tmux -L '$TMUX_SOCKET' capture-pane -p -t comspec | grep -qF 'QELBASE.EXE not found'"

# A save killed with -9 left its temporary file: the next start removes it,
# and leaves a running process's.
d=$(make_case stale)
put_menu "$d"
sh -c 'exit 0' &
dead=$!
wait $dead
printf 'half' >"$d/MENU/.qel-$dead-0.tmp"
printf 'busy' >"$d/MENU/.qel-$$-0.tmp"
run_menu "$d"
wait_shows stale "MAIN MENU" || fail "qelmenu did not start"
check "the stale temporary file is removed at start-up" [ ! -e "$d/MENU/.qel-$dead-0.tmp" ]
check "a running process's stays" [ -e "$d/MENU/.qel-$$-0.tmp" ]

# Settings that cannot be used are told on standard error before the screen
# starts, and stay on the normal screen under it.
d=$(make_case settings)
put_menu "$d"
run_menu "$d" QEL_CLOCK=tomorrow QEL_SOUND="wav:$d/no/such/dir/tones.wav" QEL_DRIVES="C=$d;D=$d/gone"
wait_shows settings "MAIN MENU" || fail "qelmenu did not start"
tm send-keys -t settings Escape
wait_ended "$d" 0 || fail "Esc did not end qelmenu"
check "a malformed QEL_CLOCK is told" wait_shows settings 'qelmenu: QEL_CLOCK: "tomorrow"'
check "a wav: file that cannot be written is told" shows settings "qelmenu: QEL_SOUND: \"$d/no/such/dir/tones.wav\""
check "a drive without its directory is told" shows settings 'qelmenu: QEL_DRIVES: "D='

finish
