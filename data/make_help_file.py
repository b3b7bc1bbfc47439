#!/usr/bin/env python3
"""Writes QELBASE.HLP, the command help the menu shell shows on F2 while a
menu command is edited, CP437 with CR LF: lines 1-24 the index screen with
the command names in two columns of ten characters from columns 3 and 42 on
rows 4-23, then one page per command. A page follows an empty line and ends
at two empty lines; its first line, the command's syntax, is what Enter
appends to the command being edited.

Run from anywhere: python3 data/make_help_file.py
"""

import pathlib

HERE = pathlib.Path(__file__).resolve().parent
WIDTH = 80
PAGE_WIDTH = 75       # the page screen shows 75 columns of each line
CELL_WIDTH = 10
COLUMNS = (3, 42)
FIRST_ROW, LAST_ROW = 4, 23
CLOCK_COLUMNS = range(68, 76)  # row 2: the viewer writes its clock here

# (name, syntax, description lines). Body lines are indented, so that no
# line but a page's first begins with a command name; a name that begins
# another one (rm, rmdir) comes first, as the viewer takes the first line
# that begins with the name.
COMMANDS = [
    ("cat", "cat [OPTION]... [FILE]...",
     ["Writes the files one after the other to the screen.",
      "-n  number the lines     -A  show tabs and line ends"]),
    ("cd", "cd [DIRECTORY]",
     ["Changes the current directory; alone, goes to your home directory.",
      "cd -  goes back to the directory before    cd ..  goes up one level"]),
    ("chmod", "chmod [OPTION]... MODE FILE...",
     ["Changes who may read, write or run the files.",
      "MODE  u+x, go-w, 644 ...   -R  into directories"]),
    ("chown", "chown [OPTION]... OWNER[:GROUP] FILE...",
     ["Gives the files another owner and group.",
      "-R  into directories"]),
    ("cp", "cp [OPTION]... SOURCE... DIRECTORY",
     ["Copies files (cp SOURCE DEST for one file under a new name).",
      "-r  copy directories   -i  ask before overwriting",
      "-p  keep dates and permissions   -v  name each file"]),
    ("curl", "curl [OPTION]... URL...",
     ["Fetches a URL and writes it to the screen.",
      "-o FILE  write to FILE   -O  keep the remote name   -L  follow moves"]),
    ("df", "df [OPTION]... [FILE]...",
     ["Shows the free space of the mounted file systems.",
      "-h  sizes in K, M, G     -T  show the file system type"]),
    ("diff", "diff [OPTION]... FILE1 FILE2",
     ["Shows the lines in which two files differ.",
      "-u  unified format   -r  compare directories   -q  only say whether"]),
    ("du", "du [OPTION]... [FILE]...",
     ["Shows the disk space used by files and directories.",
      "-s  one total each   -h  sizes in K, M, G   -d N  N levels deep"]),
    ("echo", "echo [STRING]...",
     ["Writes the strings to the screen, separated by blanks.",
      "-n  no line end at the end"]),
    ("find", "find [PATH]... [EXPRESSION]",
     ["Searches the directory trees for files matching the expression.",
      "-name PATTERN   -type f|d   -mtime N   -size +N   -exec CMD {} \\;"]),
    ("git", "git [--version] [--help] COMMAND [ARGS]",
     ["The version control system.",
      "status  log  diff  add FILE  commit -m TEXT  pull  push  clone URL"]),
    ("grep", "grep [OPTION]... PATTERN [FILE]...",
     ["Shows the lines of the files that match the pattern.",
      "-i  ignore case   -r  into directories   -n  line numbers",
      "-v  lines that do not match   -l  only file names"]),
    ("gzip", "gzip [OPTION]... [FILE]...",
     ["Compresses each file into FILE.gz.",
      "-d  decompress   -k  keep the original   -9  best compression"]),
    ("head", "head [OPTION]... [FILE]...",
     ["Shows the first 10 lines of each file.",
      "-n N  the first N lines"]),
    ("kill", "kill [-SIGNAL] PID...",
     ["Sends a signal (TERM unless told) to the processes.",
      "-9  KILL, which cannot be caught   -l  list the signals"]),
    ("less", "less [OPTION]... [FILE]...",
     ["Shows a file a screen at a time.",
      "Space  next screen   b  back   /TEXT  search   q  quit"]),
    ("ln", "ln [OPTION]... TARGET LINK_NAME",
     ["Makes a link to a file.",
      "-s  a symbolic link   -f  replace an existing link"]),
    ("ls", "ls [OPTION]... [FILE]...",
     ["Lists the files of the directories (the current one unless told).",
      "-l  long listing   -a  hidden files too   -h  sizes in K, M, G",
      "-t  newest first   -R  into directories"]),
    ("make", "make [OPTION]... [TARGET]...",
     ["Builds the targets of the Makefile in the current directory.",
      "-j N  N jobs at once   -C DIR  in DIR first   -n  only show"]),
    ("man", "man [SECTION] PAGE",
     ["Shows the manual page of a command.",
      "-k WORD  search the page titles"]),
    ("mkdir", "mkdir [OPTION]... DIRECTORY...",
     ["Makes the directories.",
      "-p  the parent directories too, no error if they exist"]),
    ("mv", "mv [OPTION]... SOURCE... DIRECTORY",
     ["Moves files (mv SOURCE DEST renames one).",
      "-i  ask before overwriting   -n  never overwrite   -v  name each file"]),
    ("nano", "nano [OPTION]... [FILE]...",
     ["The small screen editor.",
      "Ctrl-O  save   Ctrl-X  leave   Ctrl-W  search   Ctrl-K  cut line"]),
    ("ps", "ps [OPTION]...",
     ["Lists the running processes.",
      "aux  every process of every user   -ef  the same, full format"]),
    ("pwd", "pwd",
     ["Writes the full name of the current directory."]),
    ("rm", "rm [OPTION]... FILE...",
     ["Removes the files; there is no undelete.",
      "-r  directories and what they hold   -i  ask for each   -f  never ask"]),
    ("rmdir", "rmdir [OPTION]... DIRECTORY...",
     ["Removes empty directories.",
      "-p  the empty parents too"]),
    ("rsync", "rsync [OPTION]... SOURCE... DEST",
     ["Copies files locally or to another machine, only what changed.",
      "-a  archive mode   -v  name each file   -z  compress   --delete"]),
    ("scp", "scp [OPTION]... SOURCE... TARGET",
     ["Copies files to or from another machine: HOST:PATH.",
      "-r  directories   -P PORT   -i KEYFILE"]),
    ("sort", "sort [OPTION]... [FILE]...",
     ["Writes the lines of the files sorted.",
      "-n  by number   -r  reversed   -u  once each   -k N  by field N"]),
    ("ssh", "ssh [OPTION]... [USER@]HOST [COMMAND]",
     ["Logs in to another machine, or runs the command there.",
      "-p PORT   -i KEYFILE   -X  forward the display"]),
    ("tail", "tail [OPTION]... [FILE]...",
     ["Shows the last 10 lines of each file.",
      "-n N  the last N lines   -f  go on showing what is added"]),
    ("tar", "tar [OPTION]... [FILE]...",
     ["Puts files into an archive or takes them out.",
      "-c  create   -x  extract   -t  list   -f ARCHIVE   -z  gzip   -v"]),
    ("top", "top [OPTION]...",
     ["Shows the processes using the most of the machine, updated live.",
      "q  quit   k  kill a process   M  sort by memory   P  by processor"]),
    ("touch", "touch [OPTION]... FILE...",
     ["Sets the files' times to now, making empty files that do not exist."]),
    ("unzip", "unzip [OPTION]... ARCHIVE.zip [FILE]...",
     ["Takes the files out of a zip archive.",
      "-l  list   -d DIR  into DIR   -o  overwrite without asking"]),
    ("vi", "vi [FILE]...",
     ["The screen editor.",
      "i  insert   Esc  end insert   :w  save   :q  leave   :q!  leave unsaved"]),
    ("wc", "wc [OPTION]... [FILE]...",
     ["Counts the lines, words and bytes of the files.",
      "-l  lines only   -w  words only   -c  bytes only"]),
    ("zip", "zip [OPTION]... ARCHIVE.zip FILE...",
     ["Puts the files into a zip archive.",
      "-r  into directories   -u  only newer files"]),
]

ROWS = LAST_ROW - FIRST_ROW + 1
assert len(COMMANDS) <= 2 * ROWS


def hint(syntax, room=26):
    """The syntax after the name, cut to whole words that fit the room."""
    words = syntax.split(" ")[1:]
    text = ""
    for word in words:
        if len(text) + len(word) + 1 > room:
            break
        text = (text + " " + word).strip()
    return text


def index_screen():
    lines = [" " * WIDTH for _ in range(24)]

    def put(row, col, text):
        line = lines[row - 1]
        lines[row - 1] = line[:col - 1] + text + line[col - 1 + len(text):]

    put(1, 1, "╔" + "═" * (WIDTH - 2) + "╗")
    put(2, 1, "║" + " " * (WIDTH - 2) + "║")
    put(2, 3, "DOS COMMANDS")
    put(2, 32, "Commands of this system")
    put(3, 1, "╚" + "═" * (WIDTH - 2) + "╝")
    for i, (name, syntax, _) in enumerate(COMMANDS):
        row = FIRST_ROW + i % ROWS
        col = COLUMNS[i // ROWS]
        assert len(name) <= CELL_WIDTH
        put(row, col, name.ljust(CELL_WIDTH) + " " + hint(syntax))
    put(24, 3, "Each page's first line is added to the command you are editing.")
    return [line.rstrip() for line in lines]


def pages():
    lines = []
    for name, syntax, body in COMMANDS:
        assert syntax.startswith(name)
        page = [syntax, ""] + ["  " + text for text in body]
        assert all(len(line) <= PAGE_WIDTH for line in page)
        lines += page + ["", ""]
    return lines


def check(lines):
    # The viewer takes the first line from 25 on that begins with the name.
    body = lines[24:]
    for name, syntax, _ in COMMANDS:
        first = next(line for line in body if line.startswith(name))
        assert first == syntax, (name, first)
    assert all(len(line) <= WIDTH for line in lines[:24])
    assert len(lines) <= 2000


def main():
    lines = index_screen() + pages()
    check(lines)
    for col in CLOCK_COLUMNS:
        assert lines[1][col - 1:col] in ("", " ")
    text = "".join(line + "\r\n" for line in lines)
    (HERE / "QELBASE.HLP").write_bytes(text.encode("cp437"))


if __name__ == "__main__":
    main()
