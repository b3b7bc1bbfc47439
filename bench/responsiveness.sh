#!/usr/bin/env bash
# Keys acted on and shown at once, one wakeup a second while waiting: the
# menu shell beside dialog, in one run, on a bare pseudo-terminal at 80x25
# (pty_timing) and in tmux (wakeups.sh):
#  1. key to the first byte of the frame answering it, KEYS keys each at a
#     random moment: qelmenu opening its sub-menu and going back (U, *),
#     dialog --menu moving its highlight (Down, Up);
#  2. the whole cycle, key to menu drawn again after a command that prints
#     nothing (qelmenu: S, launcher, `true`, menu again; dialog: Enter in a
#     shell loop running `true` and dialog again), and the bytes it took;
#  3. waiting for a key for SECONDS seconds: wakeups, system calls and
#     empty reads a second, CPU.
# dialog is installed with apt-get when missing.
# Goals: p99 under 2 ms for keys that draw at once; the cycle under 10 ms
# median and 4 KB; at most 1.1 wakeups a second with the clock on row 2,
# no empty reads, under 0.02% of a core.
# Usage: bench/responsiveness.sh [BUILD_BIN_DIR] [KEYS] [SECONDS] [CYCLES]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$repo/build/bin}" && pwd)
keys=${2:-60}
seconds=${3:-20}
cycles=${4:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! command -v dialog >/dev/null; then
  apt-get update >/dev/null
  DEBIAN_FRONTEND=noninteractive apt-get install -y dialog >/dev/null
fi

source "$repo/bench/menu_dir.sh"
make_menu_dir "$work"
export TERM=xterm-256color QEL_SOUND=off QEL_CLOCK=
timing="$bin/pty_timing"
menu=(dialog --menu "Choose an entry" 20 60 4 1 one 2 two 3 three 4 four)
# Up and Down as a terminal sends them once dialog has asked for the
# application cursor keys.
down=$'\eOB' up=$'\eOA'

# The sub-menu made once (its creation is told in a flashing message).
"$timing" --runs 1 --quiet-ms 4000 --key u --cwd "$work" -- "$bin/qelmenu" >/dev/null

ours_keys=$("$timing" --quiet-ms 30 --latency "$keys" --key u --key '*' --cwd "$work" -- "$bin/qelmenu")
peer_keys=$("$timing" --quiet-ms 30 --latency "$keys" --key "$down" --key "$up" -- "${menu[@]}")
ours_cycle=$("$timing" --runs "$cycles" --quiet-ms 60 --key s --cwd "$work" -- "$bin/qelmenu")
loop="while dialog --menu 'Choose an entry' 20 60 4 1 one 2 two 3 three 4 four 2>/dev/null; do true; done"
peer_cycle=$("$timing" --runs "$cycles" --quiet-ms 60 --key $'\r' -- sh -c "$loop")
ours_wait=$("$repo/bench/wakeups.sh" "$bin" "$seconds" menu)
peer_wait=$("$repo/bench/wakeups.sh" "$bin" "$seconds" dialog)

# The figures of each line of the tools' reports.
latency() { sed -n 's/^key to first byte: median \([0-9.]*\) ms, p90 \([0-9.]*\), p99 \([0-9.]*\), max \([0-9.]*\) (\([0-9]*\) keys, \([0-9]*\) over.*/median \1 ms, p90 \2, p99 \3, max \4 (\5 keys, \6 over 5 ms)/p'; }
cycle() { sed -n 's/^key to last byte of the next frame: median \([0-9.]*\) ms (p90 \([0-9.]*\),.*/median \1 ms, p90 \2/p'; }
bytes() { sed -n 's/^bytes of that frame: median \([0-9.]*\) bytes.*/\1 B/p'; }
wakeups() { sed -n 's/.*wakeups (\([0-9.]*\) a second).*/\1 wakeups\/s/p'; }
calls() { sed -n 's/^system calls.*(\([0-9.]*\) a second), \([0-9]*\) empty reads.*/\1 syscalls\/s, \2 empty reads/p'; }
cpu() { sed -n 's/^CPU, schedstat: .* = \([0-9.]*\)% of one core/\1% of a core/p'; }

printf '| what | qelmenu | dialog |\n|---|---|---|\n'
printf '| key to first byte, random moments | %s | %s |\n' "$(latency <<<"$ours_keys")" "$(latency <<<"$peer_keys")"
printf '| whole cycle: key, command, menu again | %s, %s | %s, %s |\n' "$(cycle <<<"$ours_cycle")" \
  "$(bytes <<<"$ours_cycle")" "$(cycle <<<"$peer_cycle")" "$(bytes <<<"$peer_cycle")"
printf '| waiting for a key, %s s | %s, %s, %s | %s, %s, %s |\n' "$seconds" "$(wakeups <<<"$ours_wait")" \
  "$(calls <<<"$ours_wait")" "$(cpu <<<"$ours_wait")" "$(wakeups <<<"$peer_wait")" "$(calls <<<"$peer_wait")" \
  "$(cpu <<<"$peer_wait")"
