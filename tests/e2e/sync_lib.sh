# A real CalDAV server and vdirsyncer for the sync tests, after lib.sh:
# Radicale on 127.0.0.1 on a free port with no authentication, one
# calendar on it, and vdirsyncer configured for two vdirs kept in step with
# it: OURS (the one `qelcldr --sync` keeps) and PHONE (the user's phone).
# Everything is stopped and removed at exit.
#
#   start_caldav           starts the server, makes the calendar, discovers
#   vds ARGS...            vdirsyncer with our configuration
#   to_phone               what OURS holds, through the server, to PHONE
#   from_phone             what PHONE holds, through the server, to OURS
#   qsync                  qelcldr --sync OURS in CAL (its messages in $TMP/sync.err)
#   schedule, here_has     the schedule's lines in CAL, one of them there
#   summaries, phone_has   a vdir's summaries, one of them on the phone

PY=/usr/bin/python3
OURS=$TMP/ours
PHONE=$TMP/phone
CAL=$TMP/cal
RADICALE_PID=
mkdir -p "$OURS" "$PHONE" "$CAL" "$TMP/status" "$TMP/store"

stop_caldav() {
  [ -n "$RADICALE_PID" ] && kill "$RADICALE_PID" 2>/dev/null && wait "$RADICALE_PID" 2>/dev/null
  cleanup
}
trap stop_caldav EXIT

free_port() { "$PY" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# http METHOD PATH: the status of a request to the server as user "user".
http() {
  "$PY" - "$PORT" "$1" "$2" <<'EOF'
import base64, http.client, sys
port, method, path = sys.argv[1:]
try:
    c = http.client.HTTPConnection("127.0.0.1", int(port), timeout=5)
    c.request(method, path, headers={"Authorization": "Basic " + base64.b64encode(b"user:x").decode()})
    print(c.getresponse().status)
except OSError:
    print(0)
EOF
}

server_answers() { [ "$(http PROPFIND /user/)" = 207 ]; }

start_caldav() {
  PORT=$(free_port)
  radicale --server-hosts "127.0.0.1:$PORT" --auth-type none --rights-type owner_only \
    --storage-filesystem-folder "$TMP/store" >"$TMP/radicale.log" 2>&1 &
  RADICALE_PID=$!
  wait_for 30 server_answers || { echo "Radicale did not start:"; cat "$TMP/radicale.log"; exit 1; }
  [ "$(http MKCALENDAR /user/calendar/)" = 201 ] || { echo "no calendar made on Radicale"; exit 1; }
  cat >"$TMP/vdirsyncer.conf" <<EOF
[general]
status_path = "$TMP/status/"

[pair ours]
a = "ours_vdir"
b = "server"
collections = null

[pair phone]
a = "phone_vdir"
b = "server"
collections = null

[storage ours_vdir]
type = "filesystem"
path = "$OURS/"
fileext = ".ics"

[storage phone_vdir]
type = "filesystem"
path = "$PHONE/"
fileext = ".ics"

[storage server]
type = "caldav"
url = "http://127.0.0.1:$PORT/user/calendar/"
username = "user"
password = "x"
EOF
  vds discover </dev/null >/dev/null || { echo "vdirsyncer discover failed"; exit 1; }
}

vds() { vdirsyncer -c "$TMP/vdirsyncer.conf" "$@" 2>>"$TMP/vdirsyncer.log"; }
to_phone() { vds sync ours >/dev/null && vds sync phone >/dev/null; }
from_phone() { vds sync phone >/dev/null && vds sync ours >/dev/null; }
qsync() { (cd "$CAL" && QEL_CLOCK=${TODAY:-2026-12-21T10:00:00} "$QEL_BIN_DIR/qelcldr" --sync "$OURS" 2>"$TMP/sync.err"); }

# The SUMMARY texts of a vdir's items, unfolded and unescaped, sorted.
summaries() {
  cat "$1"/*.ics 2>/dev/null | tr -d '\r' | sed -e ':a' -e '$!N; s/\n[ \t]//; ta' -e 'P; D' |
    sed -n 's/^SUMMARY[^:]*://p' | sed 's/\\\([,;\\]\)/\1/g' | sort
}
# The item of a vdir whose SUMMARY is $2.
item_of() { grep -l "^SUMMARY:$2"$'\r'"\?\$" "$1"/*.ics 2>/dev/null | head -n 1; }
# The schedule's lines, without the end marker.
schedule() { tr -d '\r' <"$CAL/QELCLDR.SKD" | grep -v '^<\*>$'; }
# here_has LINE, phone_has SUMMARY: the schedule holds the line, the phone
# an item of that summary.
here_has() { schedule | grep -qxF -- "$1"; }
phone_has() { summaries "$PHONE" | grep -qxF -- "$1"; }
