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
mkdir -p "$work/folder" "$work/locked" "$work/stale"
work=$(cd "$work" && pwd -P)
printf '21DEC26  Dentist\r\n<*>\r\n' >"$work/QELCLDR.SKD"
printf 'BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n' >"$work/secret.ics"
printf 'kept\r\n' >"$work/readonly.ics"
printf '21DEC26  Kept\r\n<*>\r\n' >"$work/stale/QELCLDR.SKD"
cp "$(dirname "$0")/../fixtures/icalendar_google.ics" "$work/events.ics"
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody "$work"
  as_user() { setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups "$@"; }
else
  as_user() { "$@"; }
fi
chmod 000 "$work/secret.ics"
chmod 444 "$work/readonly.ics" "$work/stale/QELCLDR.SKD"
chmod 555 "$work/locked"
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
TABLE

check "the read-only export target kept its text" [ "$(cat "$work/readonly.ics")" = $'kept\r' ]
finish
