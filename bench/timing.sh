# What the whole-process benchmark scripts share; source it after setting
# `work`, the script's temporary folder.

# The median of the numbers on standard input, one a line.
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# run NAME COMMAND...: one timed run, its microseconds added to NAME's
# list ($work/NAME.us). The clock is read without a subshell, which would
# cost a fork.
run() {
  local name=$1 start end
  shift
  start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 </dev/null
  end=$EPOCHREALTIME
  echo $((${end/./} - ${start/./})) >>"$work/$name.us"
}
