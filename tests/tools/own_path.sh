#!/usr/bin/env bash
# own_path.sh DIR: fills DIR with links to the machine's commands, without
# the suite's own programs, for the tests' PATH: a user who installed the
# package runs the same tests, against the built programs only. The first
# directory holding a name wins, as on a PATH; python3 is Debian's (with its
# modules), never a version manager's first on the user's PATH.
set -u
mkdir -p "$1"
for dir in /usr/local/bin /usr/bin /bin /usr/local/sbin /usr/sbin /sbin; do
  [ -d "$dir" ] || continue
  find -L "$dir" -maxdepth 1 -type f -perm /111 ! -iname 'qel*' -print0 2>/dev/null |
    xargs -0 -r ln -s -t "$1" 2>/dev/null
done
exit 0
