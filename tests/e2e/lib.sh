# Helpers of the end-to-end tests: a private tmux server at 80x25, a PATH
# and a HOME of the script's own, polling with a deadline instead of fixed
# sleeps, the first failure ending the script with its place, and clean-up
# on exit. Source it; it sets TMP (a fresh directory), TMUX_SOCKET and
# TEST_PATH.

set -u
: "${QEL_BIN_DIR:?QEL_BIN_DIR must name the built bin directory}"
TMP=$(mktemp -d /tmp/qel_e2e.XXXXXX)
TMUX_SOCKET="qel_$$_$(basename "$0" .sh)"

DISKS=()
cleanup() {
  tmux -L "$TMUX_SOCKET" kill-server 2>/dev/null
  local disk
  for disk in "${DISKS[@]}"; do umount -l "$disk" 2>/dev/null; done
  rm -rf "$TMP"
}
trap cleanup EXIT

# The machine's commands without the suite's own programs (a user may have
# installed them): the programs under test are the built ones, run by their
# path or with "$QEL_BIN_DIR" put first.
TEST_PATH=$TMP/path
"$(dirname "${BASH_SOURCE[0]}")/../tools/own_path.sh" "$TEST_PATH"
mkdir -p "$TMP/home"
export PATH=$TEST_PATH HOME=$TMP/home
# Nothing of the user's settings, desktop or terminal reaches the programs
# (the settings file and alert marks are the script's own too); the tests'
# own QEL_ variables stay.
export XDG_CONFIG_HOME="$TMP/config" XDG_STATE_HOME="$TMP/state"
unset XDG_DATA_HOME XDG_CACHE_HOME COMSPEC NO_COLOR COLORTERM TMUX
for setting in $(compgen -A export QEL_); do
  case $setting in QEL_BIN_DIR | QEL_FIXTURES | QEL_SIGNAL_ROUNDS | QEL_KILL_ROUNDS | QEL_KILL_WINDOW) ;; *) unset "$setting" ;; esac
done

tm() { tmux -L "$TMUX_SOCKET" "$@"; }

# The last command of a session's shell: keeps the pane and its screen open
# after the program has ended, with no time limit, until clean-up.
HOLD_PANE="exec tail -f /dev/null"

# Starts a command in a new 80x25 session named by $1.
start_session() {
  local name=$1
  shift
  tm -f /dev/null new-session -d -s "$name" -x 80 -y 25 "$@"
}

# Waits up to $1 seconds (such as 10 or 0.5) for the command in the rest of
# the arguments to succeed; false at the deadline. Timed by the clock in
# microseconds: SECONDS counts whole seconds, so a deadline a second away by
# it may be a moment away.
wait_for() {
  local whole=${1%%.*} fraction=000000
  [[ $1 == *.* ]] && fraction=${1#*.}000000
  shift
  local deadline=$((${EPOCHREALTIME//[!0-9]/} + 10#${whole:-0} * 1000000 + 10#${fraction:0:6}))
  until "$@"; do
    ((${EPOCHREALTIME//[!0-9]/} >= deadline)) && return 1
    sleep 0.05
  done
}

# small_disk DIR: a 64 KiB tmpfs on DIR (made when missing) for the rest of
# the script, to fill or make read-only; false where mounting is not
# permitted. release_disk DIR unmounts it once nothing holds it any more.
small_disk() {
  mkdir -p "$1"
  mount -t tmpfs -o size=64k tmpfs "$1" 2>/dev/null || return 1
  DISKS+=("$1")
}
release_disk() {
  unmounted() { umount "$1" 2>/dev/null; }
  wait_for 10 unmounted "$1"
}

screen_of() { tm capture-pane -p -t "$1"; }
# input_taken NAME: the program in the session has read all that was typed
# into it (its terminal holds no unread input; FIONREAD is 0x541B).
input_taken() {
  perl -e 'use Fcntl; sysopen(my $t, $ARGV[0], O_RDONLY | O_NOCTTY | O_NONBLOCK) or exit 2;
    my $n = pack("i", 0); ioctl($t, 0x541B, $n) or exit 2; exit(unpack("i", $n) == 0 ? 0 : 1)' \
    "$(tm display -p -t "$1" '#{pane_tty}')"
}
# shows NAME PATTERN: the session's screen has a line matching the pattern.
shows() { screen_of "$1" | grep -q -- "$2"; }
# row_of NAME ROW: the row as captured; row_is, the row is TEXT; row_has,
# the row shows TEXT somewhere; wait_row_has waits for that.
row_of() { screen_of "$1" | sed -n "$2p"; }
row_is() { [ "$(row_of "$1" "$2")" = "$3" ]; }
row_has() { row_of "$1" "$2" | grep -qF -- "$3"; }
wait_row_has() { wait_for 10 row_has "$@"; }
# The lines on standard input ended with CR LF, as the DOS files have them.
crlf() { sed 's/$/\r/'; }
# -N keeps a row's trailing blanks, so their colours can be read too.
screen_with_colours_of() { tm capture-pane -p -e -N -t "$1"; }

# cells NAME ROW: one line per cell of the row as captured: the glyph, the
# foreground and the background in force, split by tabs ("r;g;b", "aN" for ANSI colour N,
# "-" for the terminal's default). The capture sets a colour only where it
# changes, also from the end of one row to the next, so the rows above are
# read too. Characters are taken as characters under a UTF-8 locale
# (LC_ALL=C.UTF-8).
cells() {
  local line i c sgr fg=- bg=- n row=0
  local -a p
  while IFS= read -r line; do
    row=$((row + 1))
    i=0
    while ((i < ${#line})); do
      c=${line:i:1}
      if [[ $c != $'\e' ]]; then
        ((row == $2)) && printf '%s\t%s\t%s\n' "$c" "$fg" "$bg"
        i=$((i + 1))
        continue
      fi
      sgr=${line:i}
      sgr=${sgr%%m*}
      i=$((i + ${#sgr} + 1))
      IFS=';' read -ra p <<<"${sgr#$'\e['}"
      for ((n = 0; n < ${#p[@]}; n++)); do
        case ${p[n]} in
          0 | '') fg=- bg=- ;;
          38) fg="${p[n + 2]};${p[n + 3]};${p[n + 4]}" n=$((n + 4)) ;;
          48) bg="${p[n + 2]};${p[n + 3]};${p[n + 4]}" n=$((n + 4)) ;;
          39) fg=- ;;
          49) bg=- ;;
          3[0-7]) fg=a$((p[n] - 30)) ;;
          9[0-7]) fg=a$((p[n] - 90 + 8)) ;;
          4[0-7]) bg=a$((p[n] - 40)) ;;
          10[0-7]) bg=a$((p[n] - 100 + 8)) ;;
        esac
      done
    done
  done < <(screen_with_colours_of "$1" | head -n "$2")
}
cell() { cells "$1" "$2" | sed -n "$3p"; }
fg_at() { cell "$1" "$2" "$3" | cut -f2; }
bg_at() { cell "$1" "$2" "$3" | cut -f3; }
fg_is() { [ "$(fg_at "$1" "$2" "$3")" = "$4" ]; }

pass() { echo "ok   - $*"; }

# The lines of the test script the failure stands on, outermost first, each
# with the function of the script it is in ("test_x.sh:120 press:48").
failure_place() {
  local i place=$(basename "$0")
  for ((i = ${#BASH_SOURCE[@]} - 1; i > 0; i--)); do
    [ "${BASH_SOURCE[i]}" = "$0" ] || continue
    if ((i == ${#BASH_SOURCE[@]} - 1)); then
      place+=":${BASH_LINENO[i - 1]}"
    else
      place+=" ${FUNCNAME[i]}:${BASH_LINENO[i - 1]}"
    fi
  done
  echo "$place"
}

# The first failure ends the script: what failed, where, and the screen of
# every session, instead of the time-outs of all the waits after it.
fail() {
  local session
  echo "FAIL - $*"
  echo "  at $(failure_place)"
  for session in $(tm list-sessions -F '#{session_name}' 2>/dev/null); do
    echo "  --- screen of session $session"
    screen_of "$session" | sed 's/^/  |/'
  done
  exit 1
}
check() {
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

finish() { echo "all checks passed"; }
