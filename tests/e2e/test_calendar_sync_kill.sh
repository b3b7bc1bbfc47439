#!/usr/bin/env bash
# `qelcldr --sync` killed (SIGKILL) at random moments, each time followed
# by a whole sync: the end is always the one of a sync never killed, with
# no line or item doubled or lost and no temporary file left. The moment is
# a system call of the sync picked at random (strace injects the signal on
# it), so every moment between two of its writes is as likely as its share
# of the work. QEL_SYNC_KILL_ROUNDS rounds (100 by default).
. "$(dirname "$0")/lib.sh"
ROUNDS=${QEL_SYNC_KILL_ROUNDS:-100}
SEED=${QEL_SYNC_KILL_SEED:-$$}
RANDOM=$SEED
export QEL_CLOCK=2026-12-21T10:00:00
QEL=$QEL_BIN_DIR/qelcldr

# sync_in DIR [STRACE ARGS...]: a sync of DIR/cal with DIR/ours.
sync_in() {
  local dir=$1
  shift
  (cd "$dir/cal" && "$@" "$QEL" --sync ../ours 2>>"$dir/sync.err")
}

# The world both sides show, whatever the new items' UIDs: the schedule's
# lines and each item's lines but its UID and stamp, all sorted.
world_of() {
  perl -e 'my $dir = shift;
    open my $skd, "<", "$dir/cal/QELCLDR.SKD" or die;
    print map { "$_\n" } sort map { s/\r?\n\z//r } <$skd>;
    print "--\n";
    my @items;
    for my $path (glob "$dir/ours/*.ics") {
      open my $item, "<", $path or die;
      my $text = do { local $/; <$item> } =~ s/\r?\n[ \t]//gr =~ s/\r//gr;
      push @items, join "|", grep { !/^(UID|DTSTAMP):/ } split /\n/, $text;
    }
    print map { "$_\n" } sort @items;' "$1"
}

# The phone's changes, as vdirsyncer would leave them in our vdir.
item_of() { grep -lxF "SUMMARY:$1"$'\r' "$W/ours"/*.ics | head -n 1; }
phone_rename() { OLD=$1 NEW=$2 perl -pi -e 's/^SUMMARY:\Q$ENV{OLD}\E\r$/SUMMARY:$ENV{NEW}\r/' "$(item_of "$1")"; }
phone_delete() { rm "$(item_of "$1")"; }
phone_add() {
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\nUID:%s\r\nDTSTAMP:20261220T090000Z\r\nDTSTART;VALUE=DATE:%s\r\nSUMMARY:%s\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
    "$1" "$2" "$3" >"$W/ours/$1.ics"
}

# A schedule of 60 lines and a weekly series from the phone synced once,
# then changed on both sides. Every
# sync runs in W, restored from that moment before each: the state is of
# the vdir in that place, and one of a vdir elsewhere would start anew.
W=$TMP/run
restore() { rm -rf "$W" && cp -a "$TMP/before" "$W"; }
mkdir -p "$W/cal" "$W/ours"
{
  for i in $(seq 1 40); do printf '%02dJAN27  Entry %d\r\n' $((i % 28 + 1)) "$i"; done
  for i in $(seq 1 10); do printf '*Note %d\r\n' "$i"; done
  for i in $(seq 1 10); do printf '%02dMAR    Yearly %d\r\n' "$i" "$i"; done
  printf '<*>\r\n'
} >"$W/cal/QELCLDR.SKD"
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\nUID:gym\r\nDTSTAMP:20261220T090000Z\r\nDTSTART;VALUE=DATE:20270104\r\nRRULE:FREQ=WEEKLY;COUNT=8\r\nSUMMARY:Gym\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
  >"$W/ours/gym.ics"
sync_in "$W" || { echo "the first sync failed"; cat "$W/sync.err"; exit 1; }
grep -q "^11JAN27  Gym"$'\r' "$W/cal/QELCLDR.SKD" || { echo "the first sync gave no line of the series"; exit 1; }
sed -i -e 's/^\(..JAN27  Entry [1-5]\)\r$/\1 edited here\r/' -e '/^\*Note [1-4]\r$/d' -e '/^..MAR    Yearly [1-3]\r$/d' \
  -e '/^18JAN27  Gym\r$/d' -e 's/^25JAN27  Gym\r$/25JAN27  Gym with Anna\r/' "$W/cal/QELCLDR.SKD"
sed -i 's/^<\*>\r$/05FEB27  Added here 1\r\n*Added here 2\r\n<*>\r/' "$W/cal/QELCLDR.SKD"
for i in 5 6 7 8; do phone_rename "Entry $((i + 20))" "Entry $((i + 20)) edited on the phone"; done
phone_rename "Entry 3" "Entry 3 edited on the phone"   # edited on both sides
phone_rename "*Note 2" "*Note 2 edited on the phone"     # deleted here, edited there
phone_delete "Entry 5"                                 # edited here, deleted there
for i in 30 31 32; do phone_delete "Entry $i"; done
for i in 1 2 3 4 5; do phone_add "phone-$i" "202702$((10 + i))" "Added on the phone $i"; done

cp -a "$W" "$TMP/before"

# The whole sync, once as it runs and once traced for its system calls.
sync_in "$W" || { echo "the whole sync failed"; cat "$W/sync.err"; exit 1; }
grep -q "changed on both sides" "$W/sync.err" || { echo "the whole sync found no change on both sides"; cat "$W/sync.err"; exit 1; }
grep -q "^EXDATE;VALUE=DATE:20270118" "$W/ours/gym.ics" && grep -q "^RECURRENCE-ID;VALUE=DATE:20270125" "$W/ours/gym.ics" ||
  { echo "the whole sync made no exception and no override of the series"; cat "$W/ours/gym.ics"; exit 1; }
WANT=$(world_of "$W")
restore
sync_in "$W" strace -o "$TMP/calls"
# The sync's own work starts where it reads its state; NTH[i] says which
# call of its kind the i-th of it is, counting those before it too.
mapfile -t ALL < <(sed -n 's/^\([a-z0-9_]*\)(.*/\1/p' "$TMP/calls")
first=$(sed -n '/QELCLDR.SYN/q; s/^\([a-z0-9_]*\)(.*/\1/p' "$TMP/calls" | wc -l)
declare -A seen
CALLS=() NTH=()
for ((i = 0; i < ${#ALL[@]}; i++)); do
  seen[${ALL[i]}]=$((${seen[${ALL[i]}]:-0} + 1))
  ((i < first)) && continue
  CALLS+=("${ALL[i]}")
  NTH+=("${seen[${ALL[i]}]}")
done
[ ${#CALLS[@]} -gt 100 ] || { echo "too few system calls traced: ${#CALLS[@]}"; exit 1; }
echo "seed $SEED, $ROUNDS rounds over ${#CALLS[@]} system calls"

# A round whose call did not come (a sanitizer build's calls vary a little)
# is run again at another moment, up to twice the rounds in all.
killed=0 differ=0 temporaries=0
for ((round = 1; killed < ROUNDS && round <= 2 * ROUNDS; round++)); do
  restore
  at=$(( (RANDOM * 32768 + RANDOM) % ${#CALLS[@]} ))
  call=${CALLS[at]} nth=${NTH[at]}
  # (in a subshell, so that the shell's "Killed" stays out of the log)
  (sync_in "$W" strace -o /dev/null -e trace="$call" -e inject="$call:signal=KILL:when=$nth") 2>/dev/null
  [ $? -eq 137 ] && killed=$((killed + 1))
  sync_in "$W" || { echo "round $round: the sync after the kill failed"; cat "$W/sync.err"; }
  if [ "$(world_of "$W")" != "$WANT" ]; then
    differ=$((differ + 1))
    [ $differ -le 3 ] && { echo "round $round, killed at $call #$nth:"; diff <(echo "$WANT") <(world_of "$W") | head -20; }
  fi
  ls -A "$W/ours" "$W/cal" | grep -q '\.tmp$' && temporaries=$((temporaries + 1))
done
check "the sync killed $ROUNDS times ($killed in $((round - 1)) rounds)" [ "$killed" -eq "$ROUNDS" ]
check "each killed sync and the next end as one never killed ($differ differ)" [ "$differ" -eq 0 ]
check "no temporary file left after the next sync ($temporaries rounds)" [ "$temporaries" -eq 0 ]
finish
