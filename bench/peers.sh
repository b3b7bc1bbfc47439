#!/usr/bin/env bash
# Every speed and memory goal of the suite beside its peer, in one run, on
# bare pseudo-terminals of 80x25 (pty_timing); the machine is shared and
# noisy, so the programs are timed in turns, round by round, and compared by
# medians and ratios:
#  - the menu cycle: key, launcher, `true`, menu drawn again (qelmenu's S),
#    beside `while dialog --menu ...; do true; done` (Enter);
#  - a key answered, key to the first byte of its frame, each key at a
#    random moment: the calendar's Right/Left and the menu's sub-menu key
#    and back (U, *), beside dialog --menu's Down/Up: median, p90, p99;
#  - the start of each program: to its first frame (qelmenu, qelcldr on a
#    two-line schedule, dialog --menu, calcurse on two appointments), to its
#    end (qelbase handing over to the next program with no command to run,
#    `qelcldr --agenda` and `--version` on that schedule, `remind -q` and
#    `calcurse -a` on the same two reminders), beside /bin/true: our own
#    share is the time above /bin/true's;
#  - the calendar's peak resident set on a 50,000-line schedule, once its
#    first month frame is out, beside calcurse on the same appointments;
#  - waiting for a key (wakeups.sh, in tmux): wakeups, system calls and empty
#    reads a second and the CPU of qelmenu and of qelcldr's month display,
#    beside dialog --menu.
# dialog, calcurse and remind are installed with apt-get when missing.
# --short runs a few rounds and keys and only checks that every figure is
# produced (the test command runs it so); without it the figures take
# about five minutes.
# Usage: bench/peers.sh [--short] [BUILD_BIN_DIR]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
short=false
if [ "${1:-}" = --short ]; then
  short=true
  shift
fi
bin=$(cd "${1:-$repo/build/bin}" && pwd)
if $short; then rounds=2 keys=4 memory_runs=1 seconds=1; else rounds=40 keys=200 memory_runs=3 seconds=10; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

missing=()
for peer in dialog calcurse remind; do command -v "$peer" >/dev/null || missing+=("$peer"); done
if ((${#missing[@]})); then
  apt-get update >/dev/null
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}" >/dev/null
fi

# A home of its own and none of the user's QEL_ settings: neither an alert,
# a sync nor a ~/.dialogrc changes a figure.
for setting in $(compgen -v QEL_); do unset "$setting"; done
unset XDG_CONFIG_HOME XDG_STATE_HOME XDG_DATA_HOME
mkdir -p "$work/home"
export HOME=$work/home TERM=xterm-256color QEL_SOUND=off
timing="$bin/pty_timing"
menu=(dialog --menu "Choose an entry" 20 60 4 1 one 2 two 3 three 4 four)
loop="while dialog --menu 'Choose an entry' 20 60 4 1 one 2 two 3 three 4 four 2>/dev/null; do true; done"

# The menu directory; U's sub-menu made once (its creation is told in a
# flashing message).
source "$repo/bench/menu_dir.sh"
mkdir "$work/menu"
make_menu_dir "$work/menu"
"$timing" --runs 1 --quiet-ms 4000 --key u --cwd "$work/menu" -- "$bin/qelmenu" >/dev/null
rm -f "$work/menu/QELPASS.DAT"
# The launcher's hand-off file with no command, and in place of qelmenu a
# program that only ends.
mkdir "$work/launcher"
launcher_dir=$(printf '%s' "${work#/}/launcher" | tr '/' '\\')
printf 'C:\\%s,%s,\r\nQELMENU.SEL,QELMENU.DAT,\r\n,,\r\n' "$launcher_dir" "$launcher_dir" >"$work/launcher/QELPASS.DAT"
ln -s /bin/true "$work/launcher/qelmenu"
# The same two reminders today for each calendar program.
mkdir -p "$work/calendar/calcurse"
today=$(date +%d%b%y | tr '[:lower:]' '[:upper:]')
printf '%s  10:00 Dentist\r\n%s  Pay the rent\r\n<*>\r\n' "$today" "$today" >"$work/calendar/QELCLDR.SKD"
printf '%s @ 10:00 -> %s @ 11:00 |Dentist\n%s [1] Pay the rent\n' "$(date +%m/%d/%Y)" "$(date +%m/%d/%Y)" \
  "$(date +%m/%d/%Y)" >"$work/calendar/calcurse/apts"
: >"$work/calendar/calcurse/todo"
printf 'REM %s AT 10:00 MSG Dentist\nREM %s MSG Pay the rent\n' "$(date +'%d %b %Y')" "$(date +'%d %b %Y')" \
  >"$work/calendar/reminders.rem"
# 50,000 appointments, this year and next, for us and for calcurse.
mkdir "$work/big"
"$bin/schedule_driver" make "$work/big" 50000

# measure NAME PTY_TIMING_ARGS...: one run, its figure (ms, or KB for the
# peak resident set) added to NAME's list.
measure() {
  local name=$1
  shift
  "$timing" --runs 1 "$@" >"$work/out"
  sed -n 's/^\(start\|key\).*: median \([0-9.]*\) ms.*/\2/p' "$work/out" | tail -n 1 >>"$work/$name.ms"
  sed -n 's/^peak resident set: median \([0-9.]*\) KB.*/\1/p' "$work/out" >>"$work/$name.kb"
  sed -n 's/^bytes of that frame: median \([0-9.]*\) bytes.*/\1/p' "$work/out" >>"$work/$name.bytes"
}

for ((round = 0; round < rounds; round++)); do
  measure true --exit -- /bin/true
  measure qelmenu_start --quiet-ms 20 --cwd "$work/menu" -- "$bin/qelmenu"
  measure dialog_start --quiet-ms 20 -- "${menu[@]}"
  measure qelcldr_start --quiet-ms 20 --cwd "$work/calendar" -- "$bin/qelcldr" 2
  measure calcurse_start --quiet-ms 20 --cwd "$work/calendar" -- calcurse -D "$work/calendar/calcurse"
  measure qelbase_start --exit --cwd "$work/launcher" -- "$bin/qelbase"
  measure agenda --exit --cwd "$work/calendar" -- "$bin/qelcldr" --agenda
  measure version --exit -- "$bin/qelcldr" --version
  measure remind --exit -- remind -q "$work/calendar/reminders.rem"
  measure calcurse_a --exit -- calcurse -D "$work/calendar/calcurse" -a
  measure cycle --quiet-ms 60 --key s --cwd "$work/menu" -- "$bin/qelmenu"
  measure dialog_cycle --quiet-ms 60 --key $'\r' -- sh -c "$loop"
  rm -f "$work/menu/QELPASS.DAT"
done

# Keys in two halves each, in turns. Right, Left and dialog's Down, Up as a
# terminal sends them (dialog asks for the application cursor keys).
keys_of() {  # keys_of NAME PTY_TIMING_ARGS...: the key-to-first-byte times of one run, one a line
  local name=$1
  shift
  "$timing" --quiet-ms 30 --latency $((keys / 2)) --raw "$@" >>"$work/$name.keys"
}
for half in 1 2; do
  keys_of calendar_keys --key $'\e[C' --key $'\e[D' --cwd "$work/calendar" -- "$bin/qelcldr" 2
  keys_of menu_keys --key u --key '*' --cwd "$work/menu" -- "$bin/qelmenu"
  keys_of dialog_keys --key $'\eOB' --key $'\eOA' -- "${menu[@]}"
done

for ((run = 0; run < memory_runs; run++)); do
  measure calendar_memory --quiet-ms 30 --peak-kb --cwd "$work/big" -- "$bin/qelcldr" 2
  measure calcurse_memory --quiet-ms 300 --peak-kb --cwd "$work/big" -- calcurse -D "$work/big/calcurse"
done

for program in menu calendar dialog; do
  "$repo/bench/wakeups.sh" "$bin" "$seconds" "$program" >"$work/$program.wait"
done

# Figures: the median of a list, a percentile of the key times.
median() { sort -n "$work/$1" | awk '{a[NR] = $1} END {if (NR) printf "%.2f", a[int((NR + 1) / 2)]}'; }
percentile() {
  sort -n "$work/$1.keys" | awk -v p="$2" '{a[NR] = $1} END {if (NR) {i = int(p / 100 * NR) + 1; if (i > NR) i = NR; printf "%.2f", a[i]}}'
}
missing_figures=0
check() {  # check FIGURE...: each must be a number
  for figure in "$@"; do
    [[ $figure =~ ^[0-9]+(\.[0-9]+)?$ ]] || missing_figures=$((missing_figures + 1))
  done
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }
above() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%+.2f", a - b}'; }

true_ms=$(median true.ms)
start_row() {  # start_row WHAT OURS_NAME PEER_LABEL PEER_NAME
  local ours peer
  ours=$(median "$2.ms") peer=$(median "$4.ms")
  check "$ours" "$peer"
  printf '| %s | %s ms (%s) | %s %s ms (%s) | %s |\n' "$1" "$ours" "$(above "$ours" "$true_ms")" "$3" "$peer" \
    "$(above "$peer" "$true_ms")" "$(ratio "$(above "$ours" "$true_ms")" "$(above "$peer" "$true_ms")")"
}
keys_row() {  # keys_row WHAT NAME
  local p50 p90 p99 d90 d99
  p50=$(percentile "$2" 50) p90=$(percentile "$2" 90) p99=$(percentile "$2" 99)
  d90=$(percentile dialog_keys 90) d99=$(percentile dialog_keys 99)
  check "$p50" "$p90" "$p99" "$d90" "$d99"
  printf '| %s | %s / %s / %s ms | dialog Down/Up %s / %s / %s ms | p90 %s, p99 %s |\n' "$1" "$p50" "$p90" "$p99" \
    "$(percentile dialog_keys 50)" "$d90" "$d99" "$(ratio "$p90" "$d90")" "$(ratio "$p99" "$d99")"
}

printf '%s rounds, %s keys a program, %s\n\n' "$rounds" "$keys" "$(date +%Y-%m-%d)"
printf '| what | ours: median (above /bin/true) | peer in the same run | ours / peer |\n|---|---|---|---|\n'
cycle=$(median cycle.ms) dialog_cycle=$(median dialog_cycle.ms)
check "$cycle" "$dialog_cycle" "$true_ms"
cycle_bytes=$(median cycle.bytes) dialog_bytes=$(median dialog_cycle.bytes)
check "$cycle_bytes" "$dialog_bytes"
printf '| menu cycle: key, launcher, `true`, menu again (bytes) | %s ms (%s B) | dialog loop %s ms (%s B) | %s |\n' \
  "$cycle" "$cycle_bytes" "$dialog_cycle" "$dialog_bytes" "$(ratio "$cycle" "$dialog_cycle")"
keys_row 'calendar Right/Left answered: median / p90 / p99' calendar_keys
keys_row 'menu U and * answered: median / p90 / p99' menu_keys
printf '| /bin/true, start to end | %s ms | | |\n' "$true_ms"
start_row 'qelmenu, start to first frame' qelmenu_start 'dialog --menu' dialog_start
start_row 'qelcldr, start to first month frame' qelcldr_start calcurse calcurse_start
start_row 'qelbase, start to the next program (no command)' qelbase_start '/bin/true' true
start_row '`qelcldr --agenda`, two reminders' agenda 'remind -q' remind
start_row '`qelcldr --agenda`, two reminders' agenda 'calcurse -a' calcurse_a
start_row '`qelcldr --version`' version '/bin/true' true
memory=$(median calendar_memory.kb) calcurse_memory=$(median calcurse_memory.kb)
check "$memory" "$calcurse_memory"
printf '| calendar peak resident set, 50,000 lines | %s KB | calcurse %s KB | %s |\n' "$memory" "$calcurse_memory" \
  "$(ratio "$memory" "$calcurse_memory")"
waiting() {  # waiting PROGRAM: its wakeups, system calls and empty reads a second, and CPU, in $waited
  local report wakeups calls empty cpu
  report=$(cat "$work/$1.wait")
  wakeups=$(sed -n 's/.*wakeups (\([0-9.]*\) a second).*/\1/p' <<<"$report")
  calls=$(sed -n 's/^system calls.*(\([0-9.]*\) a second), [0-9]* empty reads.*/\1/p' <<<"$report")
  empty=$(sed -n 's/^system calls.*empty reads (\([0-9.]*\) a second).*/\1/p' <<<"$report")
  cpu=$(sed -n 's/^CPU, schedstat: .* = \([0-9.]*\)% of one core/\1/p' <<<"$report")
  check "$wakeups" "$calls" "$empty" "$cpu"
  waited="$wakeups wakeups/s, $calls calls/s, $empty empty reads/s, $cpu% of a core"
}
waiting menu
menu_waited=$waited
waiting dialog
printf '| waiting for a key, %s s: qelmenu | %s | dialog --menu: %s | |\n' "$seconds" "$menu_waited" "$waited"
waiting calendar
printf '| waiting for a key, %s s: qelcldr month display | %s | | |\n' "$seconds" "$waited"
if ((missing_figures > 0)); then
  echo "peers.sh: $missing_figures figures were not produced" >&2
  exit 1
fi
