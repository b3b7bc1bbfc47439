#!/usr/bin/env bash
# The settings file end to end: a setting read from it, the environment
# over it, and a line that cannot be used told with its number.
. "$(dirname "$0")/lib.sh"

export XDG_CONFIG_HOME=$TMP/config
dir=$TMP/cal
mkdir -p "$dir" "$XDG_CONFIG_HOME/qel"
printf '%s\r\n' "21DEC26  Monday's line" "22DEC26  Tuesday's line" "<*>" >"$dir/QELCLDR.SKD"
settings=$XDG_CONFIG_HOME/qel/settings
printf '%s\n' "# the clock for the agenda" "QEL_CLOCK=2026-12-21T09:00:00" "QEL_CLOK=2026-12-22T09:00:00" >"$settings"

agenda() { (cd "$dir" && "$QEL_BIN_DIR/qelcldr" --agenda "$@" 2>"$TMP/stderr"); }

check "the day comes from the file's QEL_CLOCK" [ "$(agenda)" = "21DEC26  Monday's line" ]
check "the unusable line is told with its number" \
  grep -qx "qelcldr: $settings:3: \"QEL_CLOK\" is not a setting of the QEL programs; the line is left out" "$TMP/stderr"
check "the environment wins over the file" \
  [ "$(QEL_CLOCK=2026-12-22T09:00:00 agenda)" = "22DEC26  Tuesday's line" ]
printf 'QEL_CLOCK=tomorrow\n' >"$settings"
agenda >/dev/null
check "a value from the file that cannot be used is told with its place" \
  grep -q "^qelcldr: $settings:1: QEL_CLOCK: \"tomorrow\" is no" "$TMP/stderr"
check "HOME/.config is the place without XDG_CONFIG_HOME" \
  eval '[ "$(mkdir -p "$TMP/home/.config/qel" && echo QEL_CLOCK=2026-12-22T09:00:00 >"$TMP/home/.config/qel/settings" &&
             cd "$dir" && env -u XDG_CONFIG_HOME HOME="$TMP/home" "$QEL_BIN_DIR/qelcldr" --agenda)" = "22DEC26  Tuesday'"'"'s line" ]'
finish
