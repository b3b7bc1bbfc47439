#!/usr/bin/env bash
# The menu cycle step by step (key, launcher, `true`, menu again, as the
# cycle row of peers.sh), from kernel trace points recorded machine-wide by
# perf while pty_timing runs the cycle: the hand-off file, each exec, the
# loader and start-up of each program, the command interpreter, the cursor
# question and its answer, the first frame. Prints a table of each step's
# median and least time over the cycles, and the share of the cycles whose
# interpreter or exec waited for a CPU other than its parent's. Needs root
# for the trace points; installs linux-perf when perf is missing.
# Usage: bench/cycle_steps.sh [BUILD_BIN_DIR] [CYCLES]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$repo/build/bin}" && pwd)
cycles=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! command -v perf >/dev/null; then
  apt-get update >/dev/null
  DEBIAN_FRONTEND=noninteractive apt-get install -y linux-perf >/dev/null
fi
export TERM=xterm-256color QEL_SOUND=off
source "$repo/bench/menu_dir.sh"
mkdir "$work/menu"
make_menu_dir "$work/menu"
"$bin/pty_timing" --runs 1 --quiet-ms 4000 --key u --cwd "$work/menu" -- "$bin/qelmenu" >/dev/null
rm -f "$work/menu/QELPASS.DAT"

events=(sched:sched_process_exec sched:sched_process_exit sched:sched_wakeup_new sched:sched_migrate_task
  syscalls:sys_enter_write syscalls:sys_enter_execve syscalls:sys_exit_wait4 syscalls:sys_exit_poll)
perf record -q -a -o "$work/perf.data" "${events[@]/#/-e}" -- sleep $((cycles / 5 + 3)) &
recorder=$!
sleep 1
for ((i = 0; i < cycles; i++)); do
  "$bin/pty_timing" --runs 1 --quiet-ms 60 --key s --cwd "$work/menu" -- "$bin/qelmenu" >/dev/null
  rm -f "$work/menu/QELPASS.DAT"
done
wait "$recorder"
perf script -i "$work/perf.data" -F comm,pid,cpu,time,event,trace 2>/dev/null >"$work/events"

python3 - "$work/events" <<'EOF'
import re
import statistics
import sys

# One trace line: comm, pid, cpu, time, event, its fields.
line_re = re.compile(r'\s*(.+?)\s+(\d+)\s+\[(\d+)\]\s+([\d.]+):\s+(\S+):\s*(.*)')
events = []
for line in open(sys.argv[1]):
    m = line_re.match(line)
    if m:
        events.append((m.group(1), int(m.group(2)), int(m.group(3)), float(m.group(4)), m.group(5), m.group(6)))

def count_of(fields):
    m = re.search(r'count: (0x[0-9a-f]+)', fields)
    return int(m.group(1), 16) if m else -1

def fd_of(fields):
    m = re.search(r'fd: (0x[0-9a-f]+)', fields)
    return int(m.group(1), 16) if m else -1

# The marks of a cycle, in order: (label of the step ending there, test).
# `menu` is the pid that runs qelmenu, qelbase and qelmenu again; `sh` the
# interpreter's.
def marks():
    return [
        ('key read, hand-off file QELPASS.DAT written', lambda e, s: e[0] == 'qelmenu' and e[4] == 'syscalls:sys_enter_write' and fd_of(e[5]) > 2),
        ('terminal given back, exec of qelbase asked', lambda e, s: e[1] == s['menu'] and e[4] == 'syscalls:sys_enter_execve'),
        ('exec of qelbase (kernel)', lambda e, s: e[1] == s['menu'] and e[4] == 'sched:sched_process_exec'),
        ('qelbase: loader, C library, start-up, to its CLS', lambda e, s: e[1] == s['menu'] and e[4] == 'syscalls:sys_enter_write' and count_of(e[5]) == 7),
        ('interpreter spawned and exec of /bin/sh', lambda e, s: e[4] == 'sched:sched_process_exec' and 'bin/sh' in e[5]),
        ('sh: start-up, trap, `true`, pwd -P, end', lambda e, s: e[1] == s['sh'] and e[4] == 'sched:sched_process_exit'),
        ('qelbase wakes, terminal held, cursor question written', lambda e, s: e[1] == s['menu'] and e[4] == 'syscalls:sys_enter_write' and count_of(e[5]) == 4),
        ('the terminal answers', lambda e, s: e[1] == s['menu'] and e[4] == 'syscalls:sys_exit_poll'),
        ('terminal given back, exec of qelmenu asked', lambda e, s: e[1] == s['menu'] and e[4] == 'syscalls:sys_enter_execve'),
        ('exec of qelmenu (kernel)', lambda e, s: e[1] == s['menu'] and e[4] == 'sched:sched_process_exec'),
        ('qelmenu: loader, C library, start-up, to its terminal modes', lambda e, s: e[1] == s['menu'] and e[4] == 'syscalls:sys_enter_write' and 'fd: 0x00000001' in e[5]),
        ('files read, first frame drawn and written', lambda e, s: e[1] == s['menu'] and e[4] == 'syscalls:sys_enter_write' and count_of(e[5]) > 1000),
    ]

rows = []
moved = 0
for i, e in enumerate(events):
    if not (e[0] == 'pty_timing' and e[4] == 'syscalls:sys_enter_write' and count_of(e[5]) == 1):
        continue
    state = {'menu': None, 'sh': None}
    times = [e[3]]
    steps = marks()
    waited_elsewhere = False
    for f in events[i + 1:i + 20000]:
        if len(times) > len(steps):
            break
        label, test = steps[len(times) - 1]
        if state['menu'] is not None and f[4] == 'sched:sched_wakeup_new' and f[1] == state['menu']:
            target = re.search(r'target_cpu=(\d+)', f[5])
            waited_elsewhere |= bool(target) and int(target.group(1)) != f[2]
        if state['menu'] is not None and f[4] == 'sched:sched_migrate_task':
            pid = re.search(r' pid=(\d+)', f[5])
            waited_elsewhere |= bool(pid) and int(pid.group(1)) in (state['menu'], state['sh'])
        if test(f, state):
            if state['menu'] is None:
                state['menu'] = f[1]
            if 'bin/sh' in f[5] and f[4] == 'sched:sched_process_exec':
                state['sh'] = f[1]
            times.append(f[3])
    if len(times) == len(steps) + 1:
        rows.append([(b - a) * 1000 for a, b in zip(times, times[1:])])
        moved += waited_elsewhere

if not rows:
    sys.exit('cycle_steps.sh: no whole cycle found in the trace')
print(f'{len(rows)} cycles\n')
print('| step | median | least |\n|---|---|---|')
for n, (label, _) in enumerate(marks()):
    values = [r[n] for r in rows]
    print(f'| {label} | {statistics.median(values):.2f} ms | {min(values):.2f} ms |')
whole = [sum(r) for r in rows]
print(f'| the whole cycle, key to the first byte of the frame | {statistics.median(whole):.2f} ms | {min(whole):.2f} ms |')
print(f'\n{moved} of {len(rows)} cycles had the interpreter started, or a program moved, on another CPU than its parent ran on')
EOF
