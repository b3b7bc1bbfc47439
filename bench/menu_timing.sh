#!/usr/bin/env bash
# The menu shell's speed, whole process, on a bare pseudo-terminal at 80x25:
#  1. from the start of qelmenu to the last byte of its first complete menu
#     frame, with `dialog --menu` of ten entries measured the same way;
#  2. the whole cycle, key pressed to menu redrawn after a command that
#     prints nothing (menu, launcher, command, menu again), with the share of
#     the command itself measured apart.
# Goals: first frame under 10 ms median, the cycle under 30 ms median.
# Usage: bench/menu_timing.sh [BUILD_BIN_DIR] [RUNS]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$repo/build/bin}" && pwd)
runs=${2:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A menu directory from the installation files; entry S runs `true`.
source "$repo/bench/menu_dir.sh"
make_menu_dir "$work"

export TERM=xterm-256color QEL_SOUND=off
timing="$bin/pty_timing"

echo "== start to first complete menu frame"
"$timing" --runs "$runs" --cwd "$work" -- "$bin/qelmenu" | sed 's/^/qelmenu: /'
if command -v dialog >/dev/null; then
  "$timing" --runs "$runs" -- dialog --menu "Choose" 20 60 10 1 one 2 two 3 three 4 four 5 five \
    6 six 7 seven 8 eight 9 nine 10 ten | sed 's/^/dialog --menu: /'
else
  echo "dialog --menu: not installed (apt-get install dialog)"
fi
"$timing" --runs "$runs" -- /bin/true | sed 's/^/any process (\/bin\/true), start to end: /'

echo "== key to menu redrawn after a command that prints nothing"
"$timing" --runs "$runs" --cwd "$work" --key s -- "$bin/qelmenu" | grep key | sed 's/^/whole cycle: /'
"$timing" --runs "$runs" -- sh -c 'true' | sed 's/^/the command alone (sh -c true), start to end: /'
