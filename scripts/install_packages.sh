#!/usr/bin/env bash
# Installs the Debian packages a fresh machine lacks: `build` for building
# and running the suite, `test` for that and every test (tmux, clang for the
# fuzz targets, GoogleTest, Google Benchmark). As root apt-get runs as it
# is; otherwise through sudo when there is one, or it says what to run.
set -euo pipefail
case "${1:-}" in
  build) packages=(cmake g++ make pkg-config libical-dev) ;;
  test) packages=(cmake g++ make pkg-config libical-dev tmux clang libclang-rt-14-dev libgtest-dev libbenchmark-dev) ;;
  *) echo "usage: $0 build|test" >&2; exit 2 ;;
esac
missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing ${missing[*]}"
run=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Please install them as root: apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  run=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${run[@]}" apt-get update -q
"${run[@]}" apt-get install -y -q "${missing[@]}"
