#!/usr/bin/env bash
# What a program waiting for a key costs: the program polls the keyboard in
# a loop with no input for SECONDS seconds in tmux at 80x25; its wakeups are
# its voluntary context switches (/proc/PID/status) and its CPU time is
# utime + stime (/proc/PID/stat), also in nanoseconds from
# /proc/PID/schedstat where the kernel keeps it. Then, with strace where it
# is installed, the same wait again for SECONDS seconds: the system calls
# made and the reads that found nothing. Then the key latency benchmark
# (key_latency_bench) when it is built and the program is qelkeys.
# Goals: about one wakeup a second with a clock on the screen, no empty
# reads, under 0.02% of one core, a key shown within a millisecond.
# Usage: bench/wakeups.sh [BUILD_BIN_DIR] [SECONDS] [menu|calendar|dialog]
# With "menu", the program waiting is qelmenu in its key loop on a menu
# directory made from data/ (the clock on row 2, today's reminders under
# the menu, alerts on as the environment sets them); with "calendar", qelcldr
# in its month display on a small schedule; with "dialog", dialog --menu,
# a peer that shows no clock; otherwise qelkeys.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$repo/build/bin}
bin=$(cd "$bin" && pwd)
seconds=${2:-10}
socket="qel_$$_wakeups"
work=$(mktemp -d)
tm() { tmux -L "$socket" "$@"; }
trap 'tm kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

program=$bin/qelkeys ready="Keys and clicks" args=()
case "${3:-}" in
  calendar)
    printf '20DEC26  A reminder\r\n<*>\r\n' >"$work/QELCLDR.SKD"
    program=$bin/qelcldr ready="Locate date" args=(3)
    ;;
  menu)
    source "$repo/bench/menu_dir.sh"
    make_menu_dir "$work"
    # Today's reminders under the menu, one of them timed late in the day:
    # the file is watched and the alert waited for (unless QEL_ALERT_MINUTES
    # is off in the environment the script runs in).
    printf '%s\r\n' "$(LC_ALL=C date +%d%b%y | tr a-z A-Z)  23:59 A timed reminder" "*every day" "<*>" \
      >"$work/QELCLDR.SKD"
    program=$bin/qelmenu ready="Press the <KEY>"
    ;;
  dialog)
    program=dialog ready="Choose an entry" args=(--menu "Choose an entry" 20 60 4 1 one 2 two 3 three 4 four)
    ;;
esac
name=$(basename "$program")
tm -f /dev/null new-session -d -s idle -x 80 -y 25 -c "$work" env TERM=xterm-256color QEL_SOUND=off QEL_CLOCK= "$program" "${args[@]}"
pid=$(tm display -p -t idle '#{pane_pid}')
for _ in $(seq 100); do
  tm capture-pane -p -t idle | grep -q "$ready" && break
  sleep 0.05
done
sleep 1  # let start-up settle

switches() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$pid/status"; }
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
cpu_ns() { [ -r "/proc/$pid/schedstat" ] && awk '{print $1}' "/proc/$pid/schedstat" || echo -1; }

s0=$(switches) t0=$(ticks) n0=$(cpu_ns) start=$EPOCHREALTIME
sleep "$seconds"
s1=$(switches) t1=$(ticks) n1=$(cpu_ns) end=$EPOCHREALTIME
hz=$(getconf CLK_TCK)

awk -v prog="$name" -v s="$((s1 - s0))" -v t="$((t1 - t0))" -v n="$( ((n0 < 0)) && echo -1 || echo $((n1 - n0)))" -v hz="$hz" -v a="$start" -v b="$end" 'BEGIN {
  secs = b - a
  printf "idle " prog " for %.1f s: %d wakeups (%.2f a second)\n", secs, s, s / secs
  printf "CPU, utime + stime: %d ticks of 1/%d s = %.3f%% of one core\n", t, hz, 100 * t / hz / secs
  if (n >= 0) printf "CPU, schedstat: %.1f ms = %.4f%% of one core\n", n / 1e6, 100 * n / 1e9 / secs
}'

if command -v strace >/dev/null; then
  # A call strace shows in two parts ("<unfinished ...>", "resumed") counts once.
  timeout -s INT "$seconds" strace -qq -p "$pid" -o "$work/calls" 2>/dev/null || true
  awk -v prog="$name" -v secs="$seconds" '
    /resumed>/ { next }
    { calls++ }
    /^(read|pread64)\(/ && / = (0|-1 EAGAIN.*)$/ { empty++ }
    END { printf "system calls of idle %s over %d s: %d (%.2f a second), %d empty reads (%.2f a second)\n",
                 prog, secs, calls, calls / secs, empty, empty / secs }' "$work/calls"
fi

if [ -z "${3:-}" ] && [ -x "$bin/key_latency_bench" ]; then
  "$bin/key_latency_bench" --benchmark_counters_tabular=true
fi
