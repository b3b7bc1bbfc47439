# Helpers of the end-to-end tests: a private tmux server at 80x25, polling
# with a deadline instead of fixed sleeps, and clean-up on exit.
# Source it; it sets TMP (a fresh directory) and TMUX_SOCKET.

set -u
: "${QEL_BIN_DIR:?QEL_BIN_DIR must name the built bin directory}"
TMP=$(mktemp -d /tmp/qel_e2e.XXXXXX)
TMUX_SOCKET="qel_$$_$(basename "$0" .sh)"
FAILURES=0

cleanup() {
  tmux -L "$TMUX_SOCKET" kill-server 2>/dev/null
  rm -rf "$TMP"
}
trap cleanup EXIT

tm() { tmux -L "$TMUX_SOCKET" "$@"; }

# Starts a command in a new 80x25 session named by $1.
start_session() {
  local name=$1
  shift
  tm -f /dev/null new-session -d -s "$name" -x 80 -y 25 "$@"
}

# Waits up to $1 seconds for the command in the rest of the arguments to succeed.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.05
  done
}

screen_of() { tm capture-pane -p -t "$1"; }
screen_with_colours_of() { tm capture-pane -p -e -t "$1"; }

pass() { echo "ok   - $*"; }
fail() {
  echo "FAIL - $*"
  FAILURES=$((FAILURES + 1))
}
check() {
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

finish() {
  if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES check(s) failed"
    exit 1
  fi
  echo "all checks passed"
}
