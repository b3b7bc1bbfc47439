#!/usr/bin/env bash
# `qelcldr --sync` beside vdirsyncer's own sync of the same vdir, whole
# process, in turns, median of RUNS each:
#   first sync, here to there: 5,000 schedule lines into an empty vdir
#     (ours), beside vdirsyncer copying that vdir of 5,000 items into an
#     empty one (a pair of two filesystem storages, no server in between);
#   first sync, there to here: the 5,000 items into an empty schedule;
#   a sync with nothing changed on either side, ours and vdirsyncer's.
# Then the ratios ours / vdirsyncer's. The vdirs live in a temporary folder
# of the file system TMPDIR names (/tmp by default).
# Usage: bench/sync_peers.sh [BUILD_BIN_DIR] [RUNS]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$repo/build/bin}" && pwd)
runs=${2:-7}
count=5000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QEL_CLOCK=2026-12-21T10:00:00
command -v vdirsyncer >/dev/null || { echo "vdirsyncer is not installed (scripts/install_packages.sh test)"; exit 1; }

# 5,000 timed appointments, three a day from 1 January 2026 on, and the
# end marker.
make_schedule() {
  /usr/bin/python3 - "$1" "$count" <<'EOF'
import datetime, sys
path, count = sys.argv[1], int(sys.argv[2])
months = "JAN FEB MAR APR MAY JUN JUL AUG SEP OCT NOV DEC".split()
day = datetime.date(2026, 1, 1)
with open(path, "wb") as f:
    for n in range(count):
        if n and n % 3 == 0:
            day += datetime.timedelta(days=1)
        text = "%02d%s%02d  %02d:%02d Appointment %d" % (day.day, months[day.month - 1], day.year % 100,
                                                        8 + n % 3 * 3, 15 * (n % 4), n + 1)
        f.write(text.encode() + b"\r\n")
    f.write(b"<*>\r\n")
EOF
}

# vds_config DIR A B: a vdirsyncer configuration in DIR pairing folder A with B.
vds_config() {
  mkdir -p "$1/status" "$2" "$3"
  cat >"$1/config" <<EOF
[general]
status_path = "$1/status/"
[pair mirror]
a = "a"
b = "b"
collections = null
[storage a]
type = "filesystem"
path = "$2/"
fileext = ".ics"
[storage b]
type = "filesystem"
path = "$3/"
fileext = ".ics"
EOF
  vdirsyncer -c "$1/config" discover </dev/null >/dev/null 2>&1
}

. "$repo/bench/timing.sh"

ours_sync() { (cd "$1" && "$bin/qelcldr" --sync "$2"); }

# The vdir of 5,000 items our first sync makes, kept for every run.
mkdir -p "$work/made/cal" "$work/made/vdir"
make_schedule "$work/made/cal/QELCLDR.SKD"
ours_sync "$work/made/cal" "$work/made/vdir" 2>/dev/null
items=$(ls "$work/made/vdir" | wc -l)
[ "$items" -eq "$count" ] || { echo "the first sync made $items items, not $count"; exit 1; }

for ((turn = 1; turn <= runs; turn++)); do
  r=$work/run
  rm -rf "$r"
  # Here to there: the schedule into an empty vdir.
  mkdir -p "$r/here/cal" "$r/here/vdir"
  cp "$work/made/cal/QELCLDR.SKD" "$r/here/cal/"
  run first_here ours_sync "$r/here/cal" "$r/here/vdir"
  # There to here: the items into an empty schedule.
  mkdir -p "$r/there/cal"
  cp -a "$work/made/vdir" "$r/there/vdir"
  run first_there ours_sync "$r/there/cal" "$r/there/vdir"
  # vdirsyncer's first sync of the same vdir into an empty one.
  cp -a "$work/made/vdir" "$r/vds_a"
  vds_config "$r/vds" "$r/vds_a" "$r/vds_b"
  run first_vds vdirsyncer -c "$r/vds/config" sync
  # Nothing changed since: both again.
  run same_ours ours_sync "$r/here/cal" "$r/here/vdir"
  run same_vds vdirsyncer -c "$r/vds/config" sync
done

ms() { awk '{printf "%.1f", $1 / 1000}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
printf '%-58s %10s\n' "median of $runs runs, $count items" "ms"
for name in first_here first_there first_vds same_ours same_vds; do
  eval "m_$name=$(median <"$work/$name.us")"
done
printf '%-58s %10s\n' "qelcldr --sync, first, 5,000 lines into an empty vdir" "$(echo "$m_first_here" | ms)"
printf '%-58s %10s\n' "qelcldr --sync, first, 5,000 items into an empty schedule" "$(echo "$m_first_there" | ms)"
printf '%-58s %10s\n' "vdirsyncer sync, first, 5,000 items into an empty vdir" "$(echo "$m_first_vds" | ms)"
printf '%-58s %10s\n' "qelcldr --sync, nothing changed" "$(echo "$m_same_ours" | ms)"
printf '%-58s %10s\n' "vdirsyncer sync, nothing changed" "$(echo "$m_same_vds" | ms)"
echo "ratios ours / vdirsyncer: first sync $(ratio "$m_first_here" "$m_first_vds") (here to there)," \
  "$(ratio "$m_first_there" "$m_first_vds") (there to here); nothing changed $(ratio "$m_same_ours" "$m_same_vds")"
