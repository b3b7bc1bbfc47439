#!/usr/bin/env bash
# e2e_under_load.sh [RUNS]: the end-to-end tests of build/ run RUNS times
# (5 by default), each while a clean build of the suite runs beside them on
# every core (in build-load/, built again while the tests last); stops at
# the first run that fails. The tests must wait for signs, never for time,
# so a loaded machine may slow them but never fail them.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
jobs=$(nproc)
[ -x build/bin/qelmenu ] || { echo "build/ first: cmake -S . -B build && cmake --build build" >&2; exit 2; }
cmake -S . -B build-load -DQEL_BENCH=OFF >/dev/null

load_pid=
stop_load() {
  [ -n "$load_pid" ] || return 0
  kill -- -"$load_pid" 2>/dev/null || true
  wait "$load_pid" 2>/dev/null || true
  load_pid=
}
trap stop_load EXIT

for ((run = 1; run <= runs; run++)); do
  # The build in a process group of its own, so that it stops whole.
  set -m
  (while :; do
    cmake --build build-load --target clean >/dev/null
    cmake --build build-load -j"$jobs" >/dev/null 2>&1 || true
  done) &
  load_pid=$!
  set +m
  started=$SECONDS
  if ctest --test-dir build -L e2e -j6 --output-on-failure >"build-load/e2e_run_$run.log" 2>&1; then
    status=passed
  else
    status=FAILED
  fi
  load=$(cut -d' ' -f1-3 /proc/loadavg)
  stop_load
  echo "run $run: $status in $((SECONDS - started)) s, load average $load (log: build-load/e2e_run_$run.log)"
  if [ $status = FAILED ]; then
    grep -E "^FAIL - |^  at |\*\*\*Failed|\*\*\*Timeout" "build-load/e2e_run_$run.log" || true
    exit 1
  fi
done
echo "all $runs runs passed"
