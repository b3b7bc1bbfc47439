#!/usr/bin/env bash
# One writer at a time, end to end: an import while a calendar is open and
# two calendars on one file lose nothing and say so; an import waits for a
# lock another program holds, then says why it cannot go on (an unreadable
# schedule refused: test_command_line_errors.sh); a save goes through a link to its file and
# refuses a link to none; SIGTERM with an edit on a full disk says why it
# was not saved; an export removes what a killed export left.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/calendar_lib.sh"

QELCLDR="$QEL_BIN_DIR/qelcldr"
# The system clock: a message is flashed for its real 2.5 s only on it (the
# virtual clock lets a flash pass at once), so the edits and the events fall
# on whatever today is.
day_of() { LC_ALL=C date -d "$1" +%d%b%y | tr '[:lower:]' '[:upper:]'; }
TODAY=$(day_of today)
MERGED="< QELCLDR.SKD was changed elsewhere!  Its changes and yours are saved. >"

has_line() { grep -qxF -- "$2"$'\r' "$1"; }

# calendar NAME DIR: qelcldr 3 in DIR in a session of its own; its exit
# status shows on the pane when it ends.
calendar() {
  start_session "$1" -c "$2" \
    "env -u QEL_CLOCK QEL_SOUND=off '$QELCLDR' 3; echo \"calendar ended \$?\"; $HOLD_PANE"
  wait_row_has "$1" 25 "$MONTH_FOOTER" || fail "$1: the month display did not come"
}

# finish_calendar NAME: once a message flashed is over (a key would only
# end the flash), Esc (saving what is unsaved), then y.
finish_calendar() {
  wait_row_has "$1" 25 "$MONTH_FOOTER" || fail "$1: the footer did not come back"
  close_with "$1" y
  wait_for 10 shows "$1" "calendar ended 0" || fail "$1: the calendar did not end"
}

import() { (cd "$1" && env -u QEL_CLOCK "$QELCLDR" --import-ics "$2"); }
same_as_start() { cmp -s "$TMP/start.skd" "$1"; }

{
  printf '%s\n' "BEGIN:VCALENDAR" "VERSION:2.0" "PRODID:-//qel tests//EN"
  for n in one two; do
    days=30
    [ $n = two ] && days=31
    printf '%s\n' "BEGIN:VEVENT" "UID:$n@qel.test" "DTSTAMP:20261201T000000Z" \
      "DTSTART;VALUE=DATE:$(date -d "+$days days" +%Y%m%d)" "SUMMARY:Imported $n" "END:VEVENT"
  done
  echo "END:VCALENDAR"
} >"$TMP/two.ics"
IMPORTED=("$(day_of "+30 days")  Imported one" "$(day_of "+31 days")  Imported two")
put_skd "$TMP/start.skd" "A note" "<*>"

# An import while the calendar is open: the calendar's save keeps the two
# events and its own edit, and says so.
d=$TMP/import
mkdir -p "$d"
cp "$TMP/start.skd" "$d/QELCLDR.SKD"
calendar open "$d"
check "an import while the calendar is open goes on" import "$d" "$TMP/two.ics"
edit open "Edited here"
tm send-keys -t open s
check "S says the file was changed elsewhere and both changes are saved" wait_row_has open 25 "$MERGED"
for line in "A note" "${IMPORTED[@]}" "$TODAY  Edited here" "<*>"; do
  check "the file holds '$line'" has_line "$d/QELCLDR.SKD" "$line"
done
finish_calendar open

# Two calendars on one file: the second says so; each save keeps the
# other's lines.
d=$TMP/two
mkdir -p "$d"
cp "$TMP/start.skd" "$d/QELCLDR.SKD"
calendar first "$d"
calendar second "$d"
check "the second calendar says the file is open elsewhere" \
  wait_for 10 shows second "< QELCLDR.SKD is open elsewhere too!  Saves keep the changes of both. >"
edit first "First one"
tm send-keys -t first s
check "the first calendar's save writes its edit" wait_for 10 has_line "$d/QELCLDR.SKD" "$TODAY  First one"
edit second "Second one"
tm send-keys -t second s
check "the second calendar's save merges and says so" wait_row_has second 25 "$MERGED"
finish_calendar first
finish_calendar second
for line in "A note" "$TODAY  First one" "$TODAY  Second one"; do
  check "both calendars' lines are kept: '$line'" has_line "$d/QELCLDR.SKD" "$line"
done
check "no lock file is left once both have ended" [ ! -e "$d/.QELCLDR.SKD.lock" ]

# A lock another program holds: the import waits for it a little, then
# says why it cannot go on, and changes nothing.
d=$TMP/locked
mkdir -p "$d"
cp "$TMP/start.skd" "$d/QELCLDR.SKD"
mkfifo "$TMP/go"
"$QEL_BIN_DIR/hold_lock" "$d/QELCLDR.SKD" <"$TMP/go" >"$TMP/held" &
holder=$!
exec 7>"$TMP/go"
wait_for 10 grep -q held "$TMP/held" || fail "hold_lock did not take the lock"
started=$SECONDS
said=$(import "$d" "$TMP/two.ics" 2>&1)
status=$?
check "an import under another program's lock ends with status 1 (got $status)" [ "$status" -eq 1 ]
check "... within a few seconds" [ $((SECONDS - started)) -le 10 ]
check "... saying why: $said" [ "$said" = \
  "qelcldr: $d/QELCLDR.SKD: In use by another program; nothing imported, try again" ]
check "... and the file is as it was" same_as_start "$d/QELCLDR.SKD"
exec 7>&-
wait "$holder"
check "once the lock is let go the import goes on" import "$d" "$TMP/two.ics"

# A link as QELCLDR.SKD: saved through to its file; one to no file is
# refused with a message and stays a link.
d=$TMP/linked
mkdir -p "$d/real"
cp "$TMP/start.skd" "$d/real/QELCLDR.SKD"
ln -s real/QELCLDR.SKD "$d/QELCLDR.SKD"
calendar link "$d"
edit link "Through a link"
finish_calendar link
check "the save went through the link to its file" has_line "$d/real/QELCLDR.SKD" "$TODAY  Through a link"
check "... which is still a link" [ -L "$d/QELCLDR.SKD" ]
check "... with no file left beside either" [ "$(ls -A "$d" "$d/real" | grep -c '^\.')" -eq 0 ]
d=$TMP/dangling
mkdir -p "$d"
ln -s nowhere/QELCLDR.SKD "$d/QELCLDR.SKD"
calendar dangling "$d"
edit dangling "Nowhere"
tm send-keys -t dangling s
check "a link to no file is refused on row 25" \
  wait_row_has dangling 25 "< QELCLDR.SKD not saved!  It is a link to no file! >"
check "... and stays a link to no file" eval '[ -L "$d/QELCLDR.SKD" ] && [ ! -e "$d/QELCLDR.SKD" ]'
tm kill-session -t dangling

# SIGTERM with an edit on a full disk: said on standard error once the
# terminal is restored, exit status 1, the old file as it was.
DISK=$TMP/disk
if ! small_disk "$DISK"; then
  echo "skip - a full disk: mounting a tmpfs is not permitted here"
else
  cp "$TMP/start.skd" "$DISK/QELCLDR.SKD"
  calendar full "$DISK"
  edit full "Not kept"
  dd if=/dev/zero of="$DISK/fill" bs=1k 2>/dev/null
  kill -TERM "$(calendar_pid full)"
  check "SIGTERM on a full disk says why the edit was not saved" \
    wait_for 10 shows full "^qelcldr: QELCLDR.SKD not saved: No space left on device$"
  check "... and the calendar ends with status 1" wait_for 10 shows full "calendar ended 1"
  check "... the terminal restored first" [ "$(tm display -p -t full '#{alternate_on}')" = 0 ]
  check "... and the file is as it was" same_as_start "$DISK/QELCLDR.SKD"
  tm kill-session -t full
  release_disk "$DISK" || fail "the tmpfs could not be unmounted"
fi

# A killed export leaves its temporary file beside the export: the next
# export removes it.
d=$TMP/export
mkdir -p "$d/out"
cp "$TMP/start.skd" "$d/QELCLDR.SKD"
printf 'half an export' >"$d/out/.qel-999999999-0.tmp"
check "the export writes its file" eval '(cd "$d" && "$QELCLDR" --export-ics out/calendar.ics)'
check "... and removes the temporary file a killed export left there" [ ! -e "$d/out/.qel-999999999-0.tmp" ]
check "... leaving only the export" [ "$(ls -A "$d/out")" = calendar.ics ]

finish
