#!/usr/bin/env bash
# What a program waiting for a key costs: qelkeys polls the keyboard in a
# loop with no input for SECONDS seconds in tmux at 80x25; its wakeups are
# its voluntary context switches (/proc/PID/status) and its CPU time is
# utime + stime (/proc/PID/stat), also in nanoseconds from
# /proc/PID/schedstat where the kernel keeps it. Then the key latency
# benchmark (key_latency_bench) when it is built.
# Goals: at most about 20 wakeups a second, under 0.2% of one core, a key
# shown within a millisecond.
# Usage: bench/wakeups.sh [BUILD_BIN_DIR] [SECONDS] [menu|calendar]
# With "menu", the program waiting is qelmenu in its key loop on a menu
# directory made from data/; with "calendar", qelcldr in its month display
# on a small schedule.
set -euo pipefail
bin=${1:-$(dirname "$0")/../build/bin}
bin=$(cd "$bin" && pwd)
seconds=${2:-10}
socket="qel_$$_wakeups"
tm() { tmux -L "$socket" "$@"; }
trap 'tm kill-server 2>/dev/null || true' EXIT

program=qelkeys ready="Keys and clicks" args=()
if [ "${3:-}" = calendar ]; then
  menu_dir=$(mktemp -d)
  trap 'tm kill-server 2>/dev/null || true; rm -rf "$menu_dir"' EXIT
  printf '20DEC26  A reminder\r\n<*>\r\n' >"$menu_dir/QELCLDR.SKD"
  program=qelcldr ready="Locate date" args=(3)
elif [ "${3:-}" = menu ]; then
  repo=$(cd "$(dirname "$0")/.." && pwd)
  menu_dir=$(mktemp -d)
  trap 'tm kill-server 2>/dev/null || true; rm -rf "$menu_dir"' EXIT
  cp "$repo"/data/QELMENU.SEL "$repo"/data/QELMENU.DAT "$menu_dir"/
  path_part=$(printf '%s' "${menu_dir#/}" | tr '/' '\\')
  PATH_DEFINITION="C:\\$path_part,$path_part" perl -0pi -e \
    's/\AQELMENU,C:\\,QEL\r\n/"QELMENU,$ENV{PATH_DEFINITION}\r\n"/e' "$menu_dir/QELMENU.SEL"
  program=qelmenu ready="Press the <KEY>"
fi
tm -f /dev/null new-session -d -s idle -x 80 -y 25 -c "${menu_dir:-$PWD}" env QEL_SOUND=off QEL_CLOCK= "$bin/$program" "${args[@]}"
pid=$(tm display -p -t idle '#{pane_pid}')
for _ in $(seq 100); do
  tm capture-pane -p -t idle | grep -q "$ready" && break
  sleep 0.05
done
sleep 1  # let start-up settle

switches() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$pid/status"; }
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
cpu_ns() { [ -r "/proc/$pid/schedstat" ] && awk '{print $1}' "/proc/$pid/schedstat" || echo 0; }

s0=$(switches) t0=$(ticks) n0=$(cpu_ns) start=$EPOCHREALTIME
sleep "$seconds"
s1=$(switches) t1=$(ticks) n1=$(cpu_ns) end=$EPOCHREALTIME
hz=$(getconf CLK_TCK)

awk -v prog="$program" -v s="$((s1 - s0))" -v t="$((t1 - t0))" -v n="$((n1 - n0))" -v hz="$hz" -v a="$start" -v b="$end" 'BEGIN {
  secs = b - a
  printf "idle " prog " for %.1f s: %d wakeups (%.1f a second)\n", secs, s, s / secs
  printf "CPU, utime + stime: %d ticks of 1/%d s = %.3f%% of one core\n", t, hz, 100 * t / hz / secs
  if (n > 0) printf "CPU, schedstat: %.1f ms = %.4f%% of one core\n", n / 1e6, 100 * n / 1e9 / secs
}'

if [ -x "$bin/key_latency_bench" ]; then
  "$bin/key_latency_bench" --benchmark_counters_tabular=true
fi
