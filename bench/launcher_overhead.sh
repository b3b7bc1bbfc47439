#!/usr/bin/env bash
# The launcher's own overhead, whole process, on a pseudo-terminal: from the
# start of qelbase with QELPASS.DAT holding one command that prints nothing
# (`true`) to the end of the next program (/bin/true in place of qelmenu),
# minus the command through sh and the next program started by it, measured
# the same way in the same rounds.
# Usage: bench/launcher_overhead.sh [BUILD_BIN_DIR] [ROUNDS]
set -euo pipefail
bin=${1:-$(dirname "$0")/../build/bin}
bin=$(cd "$bin" && pwd)
rounds=${2:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/timing.sh"

mkdir -p "$work/launcher"
ln -s /bin/true "$work/launcher/qelmenu"
launcher_dir=$(printf '%s' "${work#/}/launcher" | tr '/' '\\')
printf 'C:\\%s,%s,\r\nQELMENU.SEL,QELMENU.DAT,\r\ntrue,,\r\n' "$launcher_dir" "$launcher_dir" >"$work/launcher/QELPASS.DAT"
export TERM=xterm-256color QEL_SOUND=off

# measure NAME ARGS...: one pty_timing run to the program's end, its
# milliseconds added to NAME's list.
measure() {
  local name=$1
  shift
  "$bin/pty_timing" --runs 1 --exit "$@" | sed -n 's/^start.*: median \([0-9.]*\) ms.*/\1/p' >>"$work/$name.ms"
}
for ((round = 0; round < rounds; round++)); do
  measure chain --cwd "$work/launcher" -- "$bin/qelbase"
  measure command -- /bin/sh -c 'true; exec /bin/true'
done
chain=$(median <"$work/chain.ms")
command=$(median <"$work/command.ms")
echo "qelbase running \`true\`, to the next program's end (median of $rounds): ${chain} ms"
echo "the command alone through sh, to the same program's end:         ${command} ms"
awk -v c="$chain" -v s="$command" 'BEGIN {printf "launcher overhead: %.2f ms\n", c - s}'
