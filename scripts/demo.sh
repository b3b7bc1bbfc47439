#!/usr/bin/env bash
# Installs what a fresh machine lacks, builds the suite and starts the menu
# shell on a demo menu directory (demo/), made by qelmenu --new the first
# time (or again with --fresh; otherwise your changes to it are kept).
# Keys: a letter runs its entry, F1 shows help, Esc leaves.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
fresh=false
case "${1:-}" in
  --fresh) fresh=true ;;
  "") ;;
  *) echo "usage: $0 [--fresh]" >&2; exit 2 ;;
esac
"$repo/scripts/install_packages.sh" build

# The tests and benchmarks are configured only where their libraries are,
# and only the programs are built.
options=()
dpkg -s libgtest-dev >/dev/null 2>&1 || options+=(-DQEL_TESTS=OFF)
dpkg -s libbenchmark-dev >/dev/null 2>&1 || options+=(-DQEL_BENCH=OFF)
echo "== configuring build-demo/"
cmake -S "$repo" -B "$repo/build-demo" "${options[@]}" >/dev/null
echo "== building the programs"
cmake --build "$repo/build-demo" -j"$(nproc)" --target qelmenu qelbase qelcldr qelkeys qel_data

demo="$repo/demo"
$fresh && rm -rf "$demo"
[ -e "$demo/QELMENU.SEL" ] || "$repo/build-demo/bin/qelmenu" --new "$demo"

# The menu finds the launcher beside itself; the programs its entries start
# (qelcldr among them) are found on PATH.
export PATH="$repo/build-demo/bin:$PATH"
cd "$demo"
exec "$repo/build-demo/bin/qelmenu"
