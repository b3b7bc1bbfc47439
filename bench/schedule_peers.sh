#!/usr/bin/env bash
# The calendar's schedule file beside two other calendar programs, whole
# process, today's date: the same 50,000 appointments (this year and next,
# times of day, 5 % yearly) as QELCLDR.SKD for us, as a calcurse data
# directory (`apts`) and as `REM` lines for remind. Timed in turns, median
# of RUNS each:
#   our load (read and file every line) and load+save (schedule_driver),
#   `qelcldr --agenda` (today's reminders by the menu's rules),
#   `calcurse -D DIR -a` (today's appointments) and `remind -q FILE` (today's
#   reminders), each to /dev/null;
# then the peak resident set of each, the agenda's ratios to the two
# peers, and qelcldr's first month frame on that file. Installs calcurse,
# remind and GNU time with apt-get when missing.
# Usage: bench/schedule_peers.sh [BUILD_BIN_DIR] [RUNS]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$repo/build/bin}" && pwd)
runs=${2:-11}
count=50000
driver="$bin/schedule_driver"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

missing=()
command -v calcurse >/dev/null || missing+=(calcurse)
command -v remind >/dev/null || missing+=(remind)
[ -x /usr/bin/time ] || missing+=(time)
if ((${#missing[@]})); then
  apt-get update >/dev/null
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}" >/dev/null
fi

"$driver" make "$work" "$count"
cp "$work/QELCLDR.SKD" "$work/pristine.skd"

. "$repo/bench/timing.sh"

# Each save rewrites the file (sorted by date), so every run starts from
# the file as made.
load_save() {
  cp "$work/pristine.skd" "$work/QELCLDR.SKD"
  run qel_load_save "$driver" load-save "$work"
}

# qelcldr reads QELCLDR.SKD of its current directory.
cd "$work"
for ((i = 0; i < runs; i++)); do
  cp "$work/pristine.skd" "$work/QELCLDR.SKD"
  run qel_load "$driver" load "$work"
  run qel_agenda "$bin/qelcldr" --agenda
  load_save
  run calcurse calcurse -D "$work/calcurse" -a
  run remind remind -q "$work/reminders.rem"
  run process "$driver" idle
done

ms() { median <"$work/$1.us" | awk '{printf "%.2f", $1 / 1000}'; }
# Peak resident set (KB) of a child, by GNU time, whose own pages are few:
# under a Python parent the child's count holds Python's 13 MB, which a
# forked child has until its exec. The driver reports its own.
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null </dev/null | tail -n 1; }

cp "$work/pristine.skd" "$work/QELCLDR.SKD"
qel_load_save=$(ms qel_load_save)
printf '%s appointments, today %s, median of %s runs, whole process\n' "$count" "$(date +%d.%m.%Y)" "$runs"
printf '%-40s %10s %9s %12s\n' "program" "ms" "x ours" "peak RSS KB"
row() {  # row LABEL NAME RSS
  local t
  t=$(ms "$2")
  printf '%-40s %10s %9s %12s\n' "$1" "$t" "$(awk -v a="$t" -v b="$qel_load_save" 'BEGIN {printf "%.2f", a / b}')" "$3"
}
row "qel load (schedule_driver load)" qel_load "$("$driver" load "$work" --rss)"
row "qel load+save (schedule_driver)" qel_load_save "$("$driver" load-save "$work" --rss)"
cp "$work/pristine.skd" "$work/QELCLDR.SKD"
row "qelcldr --agenda" qel_agenda "$(peak_kb "$bin/qelcldr" --agenda)"
row "calcurse -a" calcurse "$(peak_kb calcurse -D "$work/calcurse" -a)"
row "remind -q" remind "$(peak_kb remind -q "$work/reminders.rem")"
row "a process doing nothing (driver idle)" process "$("$driver" idle --rss)"
ratio() {  # ratio LABEL NAME: the agenda's time over NAME's, and how many times faster
  printf '%-40s %s\n' "$1" "$(awk -v a="$(ms qel_agenda)" -v b="$(ms "$2")" \
    'BEGIN {printf "%10.4f  (%.1f times as fast)", a / b, b / a}')"
}
ratio "qelcldr --agenda / remind -q" remind
ratio "qelcldr --agenda / calcurse -a" calcurse
# qelcldr itself on a pseudo-terminal of 80x25, from its start (span on
# the command line) to the last byte of its first complete month frame.
cp "$work/pristine.skd" "$work/QELCLDR.SKD"
frame=$(TERM=xterm-256color QEL_SOUND=off "$bin/pty_timing" --runs "$runs" --cwd "$work" -- "$bin/qelcldr" 3 |
  awk '/first frame/ {print $(NF - 7)}')
printf '%-40s %10s\n' "qelcldr start to first month frame" "$frame"
