#!/usr/bin/env bash
# Files the command-line options cannot use are named with the host's
# reason ("qelcldr: /no/such.ics: No such file or directory"), the exit
# status says the failure and nothing is changed. The programs run as an
# ordinary user: root reads a file of mode 000 and writes into a read-only
# directory, so as root they run as nobody (setpriv), from a copy of the
# build that nobody can reach.
. "$(dirname "$0")/lib.sh"

chmod 755 "$TMP"
mkdir -p "$TMP/tree/bin" "$TMP/tree/libexec/qel" "$TMP/tree/share"
cp "$QEL_BIN_DIR/qelcldr" "$QEL_BIN_DIR/qelmenu" "$QEL_BIN_DIR/qelkeys" "$TMP/tree/bin/"
cp "$QEL_BIN_DIR/../libexec/qel/qelcldr-ics" "$TMP/tree/libexec/qel/"
cp -r "$QEL_BIN_DIR/../share/qel" "$TMP/tree/share/"
BIN=$TMP/tree/bin

# The files of the table, in the directory the programs run in.
work=$TMP/work
mkdir -p "$work/folder" "$work/locked" "$work/stale" "$work/writeonly" "$work/nested/QELCLDR.SKD" "$work/hidden" \
  "$work/idle" "$work/vdir" "$work/shut" "$work/vdir-shut" "$TMP/config/qel"
work=$(cd "$work" && pwd -P)
printf '21DEC26  Dentist\r\n<*>\r\n' >"$work/QELCLDR.SKD"
printf 'BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n' >"$work/secret.ics"
printf 'kept\r\n' >"$work/readonly.ics"
printf 'kept\n' >"$work/readonly.log"
printf '21DEC26  Kept\r\n<*>\r\n' >"$work/stale/QELCLDR.SKD"
printf '21DEC26  Dentist\r\n<*>\r\n' >"$work/writeonly/QELCLDR.SKD"
cp "$(dirname "$0")/../fixtures/icalendar_google.ics" "$work/events.ics"
# A sync that would add the folder's event to a read-only schedule, and one
# that would add the schedule's line to a read-only folder.
printf '<*>\r\n' >"$work/idle/QELCLDR.SKD"
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//e2e//EN\r\nBEGIN:VEVENT\r\nUID:lunch@e2e\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;VALUE=DATE:20270105\r\nSUMMARY:Lunch\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
  >"$work/vdir/lunch.ics"
printf '05JAN27  Lunch\r\n<*>\r\n' >"$work/shut/QELCLDR.SKD"
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody "$work"
  as_user() { setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups "$@"; }
else
  as_user() { "$@"; }
fi
chmod 000 "$work/secret.ics" "$work/hidden"
chmod 200 "$work/writeonly/QELCLDR.SKD"
chmod 444 "$work/readonly.ics" "$work/readonly.log" "$work/stale/QELCLDR.SKD" "$work/idle/QELCLDR.SKD"
chmod 555 "$work/locked" "$work/vdir-shut"
trap 'chmod -R u+rwX "$TMP" 2>/dev/null; cleanup' EXIT

# what<TAB>directory<TAB>command<TAB>the line on standard error
while IFS=$'\t' read -r what dir command expected; do
  [ -z "$what" ] && continue
  before=$(cd "$work" && find . -type f -exec md5sum {} + 2>/dev/null | sort)
  # shellcheck disable=SC2086 # the command's words
  err=$(cd "$work/$dir" && as_user env QEL_CLOCK=2026-12-21T10:00:00 "$BIN"/$command 2>&1 >/dev/null)
  status=$?
  expected=${expected//WORK/$work}
  check "$what: '$expected' (got '$err')" [ "$err" = "$expected" ]
  check "$what: status 1 (got $status)" [ "$status" -eq 1 ]
  after=$(cd "$work" && find . -type f -exec md5sum {} + 2>/dev/null | sort)
  check "$what: no file changed" [ "$before" = "$after" ]
done <<'TABLE'
missing file to import	.	qelcldr --import-ics /no/such.ics	qelcldr: /no/such.ics: No such file or directory
unreadable file to import	.	qelcldr --import-ics secret.ics	qelcldr: secret.ics: Permission denied
directory to import	.	qelcldr --import-ics folder	qelcldr: folder: Is a directory
directory as the export	.	qelcldr --export-ics folder	qelcldr: folder: Is a directory
read-only file as the export	.	qelcldr --export-ics readonly.ics	qelcldr: readonly.ics: Permission denied
export into a read-only directory	.	qelcldr --export-ics locked/out.ics	qelcldr: locked/out.ics: Permission denied
export into a missing directory	.	qelcldr --export-ics /no/such/out.ics	qelcldr: /no/such/out.ics: No such file or directory
agenda without a schedule	folder	qelcldr --agenda	qelcldr: WORK/folder/QELCLDR.SKD: No such file or directory
export without a schedule	folder	qelcldr --export-ics out.ics	qelcldr: WORK/folder/QELCLDR.SKD: No such file or directory
import into a read-only schedule	stale	qelcldr --import-ics ../events.ics	qelcldr: WORK/stale/QELCLDR.SKD: Permission denied; nothing imported, the file is as it was
new menu in a read-only directory	.	qelmenu --new locked/menu	qelmenu: locked/menu: Permission denied
new menu in a missing directory	.	qelmenu --new /no/such/menu	qelmenu: /no/such/menu: No such file or directory
key log as a directory	.	qelkeys --log folder	qelkeys: folder: Is a directory
import into an unreadable schedule	writeonly	qelcldr --import-ics ../events.ics	qelcldr: WORK/writeonly/QELCLDR.SKD: Permission denied; nothing imported
agenda of an unreadable schedule	writeonly	qelcldr --agenda	qelcldr: WORK/writeonly/QELCLDR.SKD: Permission denied
export of an unreadable schedule	writeonly	qelcldr --export-ics ../out.ics	qelcldr: WORK/writeonly/QELCLDR.SKD: Permission denied
agenda of a directory as the schedule	nested	qelcldr --agenda	qelcldr: WORK/nested/QELCLDR.SKD: Is a directory
import into a directory as the schedule	nested	qelcldr --import-ics ../events.ics	qelcldr: WORK/nested/QELCLDR.SKD: Is a directory; nothing imported
sync with a missing folder	.	qelcldr --sync /no/such	qelcldr: /no/such: No such file or directory
sync with a file as the folder	.	qelcldr --sync events.ics	qelcldr: events.ics: Not a directory
sync with an unreadable folder	.	qelcldr --sync hidden	qelcldr: hidden: Permission denied
sync into a read-only schedule	idle	qelcldr --sync ../vdir	qelcldr: WORK/idle/QELCLDR.SKD: Permission denied; not saved, the file is as it was
sync into a read-only folder	shut	qelcldr --sync ../vdir-shut	qelcldr: ../vdir-shut: Permission denied; its items not all written, run the sync again
new menu in a file	.	qelmenu --new events.ics	qelmenu: events.ics: Not a directory
read-only key log	.	qelkeys --log readonly.log	qelkeys: readonly.log: Permission denied
key log in a missing directory	.	qelkeys --log /no/such/keys.log	qelkeys: /no/such/keys.log: No such file or directory
TABLE

check "the read-only export target kept its text" [ "$(cat "$work/readonly.ics")" = $'kept\r' ]
check "the unreadable schedule kept its line" [ "$(cat "$work/writeonly/QELCLDR.SKD")" = $'21DEC26  Dentist\r\n<*>\r' ]

# A settings file that cannot be read is said, and the program goes on
# without it.
settings=$TMP/config/qel/settings
for what in unreadable directory; do
  rm -rf "$settings"
  case $what in
    unreadable) printf 'QEL_SOUND=off\n' >"$settings" && chmod 000 "$settings" && reason="Permission denied" ;;
    directory) mkdir "$settings" && reason="Is a directory" ;;
  esac
  err=$(cd "$work" && as_user env QEL_CLOCK=2026-12-21T10:00:00 "$BIN/qelcldr" --agenda 2>&1 >/dev/null)
  status=$?
  expected="qelcldr: $settings: $reason; no setting is taken from it"
  check "$what settings file: '$expected' (got '$err')" [ "$err" = "$expected" ]
  check "$what settings file: the agenda still printed (status $status)" [ "$status" -eq 0 ]
done
finish
