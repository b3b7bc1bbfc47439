#!/usr/bin/env bash
# The launcher's own overhead, whole process: from the start of qelbase to the
# start of the next program, with QELPASS.DAT holding one command that prints
# nothing, minus the command's own run time and the cost of starting the next
# program, each measured the same way.
# Usage: bench/launcher_overhead.sh [BUILD_BIN_DIR] [RUNS]
set -euo pipefail
bin=${1:-$(dirname "$0")/../build/bin}
bin=$(cd "$bin" && pwd)
runs=${2:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/menu"
cp "$bin/qelbase" "$work/qelbase"
ln -sf "$bin/time_stamp" "$work/menu/qelmenu"
printf 'C:\\MENU,MENU,\r\nQELMENU.SEL,QELMENU.DAT,\r\ntrue,,\r\n' >"$work/menu/QELPASS.DAT"

now_ns() { local t=$EPOCHREALTIME; echo "${t/./}000"; }
. "$(dirname "$0")/timing.sh"

measure() {  # measure NAME COMMAND...: prints the median start-to-stamp time in microseconds
  local stamps="$work/$1.stamps" starts="$work/$1.starts"
  shift
  : >"$stamps"
  : >"$starts"
  for ((i = 0; i < runs; i++)); do
    now_ns >>"$starts"
    "$@" >/dev/null 2>&1 </dev/null || true
  done
  paste "$starts" "$stamps" | awk '{print ($2 - $1) / 1000}' | median
}

cd "$work/menu"
export QEL_DRIVES="C=$work" QEL_SOUND=off
chain=$(QEL_STAMP_FILE="$work/chain.stamps" measure chain "$work/qelbase")
command=$(measure command sh -c 'true; exec "$0" "$1"' "$bin/time_stamp" "$work/command.stamps")
direct=$(measure direct "$bin/time_stamp" "$work/direct.stamps")
echo "qelbase start to next program (median of $runs): ${chain} us"
echo "the command alone through sh, to the same stamp:   ${command} us"
echo "starting the stamp program alone:                  ${direct} us"
awk -v c="$chain" -v s="$command" 'BEGIN {printf "launcher overhead: %.0f us (%.2f ms)\n", c - s, (c - s) / 1000}'
