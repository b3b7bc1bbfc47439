#!/usr/bin/env bash
# The iCalendar import and the agenda beside calcurse and remind, whole
# process, on the same data, timed in turns, median of RUNS each:
#   the import of 10,000 events with 1,000 repeating ones (qelcldr
#   --import-ics into no schedule; `calcurse -i` into an empty data
#   directory; `remind -n` reading the same events as REM lines, remind's
#   own calendar, which imports nothing),
#   the import of the export of 160,000 notes (the same three; calcurse
#   takes them as to-dos),
#   the agenda of seven days on 50,000 appointments (qelcldr --agenda
#   --days 7; `calcurse -r7` and `remind -s+1`, a week's calendar),
# then ours beside each peer as a ratio. Installs calcurse and remind when
# missing. calcurse alone takes tens of seconds an import.
# Usage: bench/icalendar_peers.sh [BUILD_BIN_DIR] [RUNS]
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$repo/build/bin}" && pwd)
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TZ=Europe/Berlin

missing=()
command -v calcurse >/dev/null || missing+=(calcurse)
command -v remind >/dev/null || missing+=(remind)
if ((${#missing[@]})); then
  apt-get update >/dev/null
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}" >/dev/null
fi

mkdir -p "$work/events" "$work/notes" "$work/agenda" "$work/run"
/usr/bin/python3 "$repo/bench/icalendar_data.py" events "$work/events"
/usr/bin/python3 "$repo/bench/icalendar_data.py" notes "$work/notes"
(cd "$work/notes" && "$bin/qelcldr" --export-ics notes.ics)
"$bin/schedule_driver" make "$work/agenda" 50000

. "$repo/bench/timing.sh"

# A fresh directory for each import: no schedule, no calcurse data.
fresh() { rm -rf "$work/run" && mkdir -p "$work/run/calcurse" && cd "$work/run"; }
# calcurse's import says 1 when it skipped an item, and logs in TMPDIR.
calcurse_import() { TMPDIR="$work/run" calcurse -D "$work/run/calcurse" -i "$1" || true; }

for ((i = 0; i < runs; i++)); do
  fresh; run events_qel "$bin/qelcldr" --import-ics "$work/events/events.ics"
  fresh; run events_calcurse calcurse_import "$work/events/events.ics"
  cd "$work/events"; run events_remind remind -n "$work/events/events.rem"
  fresh; run notes_qel "$bin/qelcldr" --import-ics "$work/notes/notes.ics"
  fresh; run notes_calcurse calcurse_import "$work/notes/notes.ics"
  cd "$work/notes"; run notes_remind remind -n "$work/notes/notes.rem"
  cd "$work/agenda"
  run agenda_qel "$bin/qelcldr" --agenda --days 7
  run agenda_calcurse calcurse -D "$work/agenda/calcurse" -r7
  run agenda_remind remind -s+1 "$work/agenda/reminders.rem"
done

ms() { median <"$work/$1.us" | awk '{printf "%.1f", $1 / 1000}'; }
printf 'median of %s runs, whole process, ms (ours / peer)\n' "$runs"
printf '%-52s %10s %10s\n' "work" "ms" "ours/peer"
row() {  # row LABEL NAME OURS
  local t ratio
  t=$(ms "$2")
  ratio=$(awk -v a="$(ms "$3")" -v b="$t" 'BEGIN {printf "%.3f", a / b}')
  printf '%-52s %10s %10s\n' "$1" "$t" "$([ "$2" = "$3" ] && echo - || echo "$ratio")"
}
row "qelcldr --import-ics, 10,000 events (1,000 repeating)" events_qel events_qel
row "calcurse -i, the same file" events_calcurse events_qel
row "remind -n, the same events as REM lines" events_remind events_qel
row "qelcldr --import-ics, the export of 160,000 notes" notes_qel notes_qel
row "calcurse -i, the same file" notes_calcurse notes_qel
row "remind -n, the same notes as REM lines" notes_remind notes_qel
row "qelcldr --agenda --days 7, 50,000 appointments" agenda_qel agenda_qel
row "calcurse -r7, the same appointments" agenda_calcurse agenda_qel
row "remind -s+1, the same appointments" agenda_remind agenda_qel
