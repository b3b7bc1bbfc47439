#!/usr/bin/env bash
# Installs the Debian packages a fresh machine lacks: `build` for building
# and running the suite (and the pager and editor of the demo menu), `test`
# for that and every test (tmux, clang for the fuzz targets, GoogleTest,
# Google Benchmark, Python's icalendar, calcurse and khal to read our
# export, ansilove for the screenshots, man-db (with groff) for the manual
# pages, dpkg-dev for the package, radicale, vdirsyncer and khal for the sync
# tests against a real server, strace to kill a sync at a chosen system
# call, dialog, calcurse and remind, the peers of bench/peers.sh),
# `screenshot` for scripts/screenshot.sh. As root apt-get runs as it is;
# otherwise through sudo when there is one, or it says what to run.
set -euo pipefail
case "${1:-}" in
  build) packages=(cmake g++ make pkg-config libical-dev less vim-tiny) ;;
  test) packages=(cmake g++ make pkg-config libical-dev less vim-tiny tmux clang libclang-rt-14-dev libgtest-dev
    libbenchmark-dev python3 python3-icalendar ansilove man-db dpkg-dev file xvfb xterm xdotool kitty radicale
    vdirsyncer khal strace dialog calcurse remind) ;;
  screenshot) packages=(ansilove) ;;
  *) echo "usage: $0 build|test|screenshot" >&2; exit 2 ;;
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
