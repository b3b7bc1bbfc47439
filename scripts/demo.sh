#!/usr/bin/env bash
# Installs what a fresh machine lacks, builds the suite, makes a fresh demo
# menu directory (demo/) from the files in data/ with its path definition
# filled in for where it is, and starts the menu shell there. Keys: a letter runs its entry, F1 shows help, Esc
# leaves.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
"$repo/scripts/install_packages.sh" build
# The programs only: the tests and benchmarks need packages of their own.
cmake -S "$repo" -B "$repo/build-demo" -DQEL_TESTS=OFF -DQEL_BENCH=OFF >/dev/null
echo "Building the suite..."
cmake --build "$repo/build-demo" -j"$(nproc)" >/dev/null

demo="$repo/demo"
rm -rf "$demo"
mkdir -p "$demo"
cp "$repo"/data/QELMENU.SEL "$repo"/data/QELMENU.DAT "$repo"/data/QELMENU_.SEL \
  "$repo"/data/QELMENU_.DAT "$repo"/data/QELMENU.DOC "$repo"/data/QELCLDR.SKD \
  "$repo"/data/QELBASE.HLP "$demo"/

# C: is the host's / unless QEL_DRIVES says otherwise, so the demo directory
# is C: followed by its host path with backslashes.
path_part=$(printf '%s' "${demo#/}" | tr '/' '\\')
case "$path_part" in
  *,*) echo "demo.sh: the demo directory's path holds a comma, which a menu path cannot" >&2; exit 1 ;;
esac
for select_file in "$demo/QELMENU.SEL" "$demo/QELMENU_.SEL"; do
  PATH_DEFINITION="C:\\$path_part,$path_part" perl -0pi -e \
    's/\AQELMENU,C:\\,QEL\r\n/"QELMENU,$ENV{PATH_DEFINITION}\r\n"/e' "$select_file"
done

# The menu finds the launcher beside itself; the programs its entries start
# (qelcldr among them) are found on PATH.
export PATH="$repo/build-demo/bin:$PATH"
cd "$demo"
exec "$repo/build-demo/bin/qelmenu"
