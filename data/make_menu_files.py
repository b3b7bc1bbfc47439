#!/usr/bin/env python3
"""Writes the menu files that come with the installation, CP437 with CR LF:
the starter main menu QELMENU.SEL / QELMENU.DAT and the blank templates
QELMENU_.SEL / QELMENU_.DAT.

Run from anywhere: python3 data/make_menu_files.py
"""

import pathlib

HERE = pathlib.Path(__file__).resolve().parent

# Must equal kMenuBanner (menu/shell_state.h): the shell writes its banner as
# the second line of every select file it saves.
BANNER = "QelMenu Version 5.9  menu shell of the QEL desktop"

# The path definition of a fresh installation. "C:\" ends with a backslash,
# so the shell asks for the menu directory at its first start; a set-up
# script replaces this text in the first line of every .SEL file with
# "C:\DIR\PATH,DIR\PATH" for the directory that holds the files.
PATH_DEFINITION = "C:\\,QEL"

KEY_LINE = "<KEY>,COMMAND 1,COMMAND 2,COMMAND 3"

# Key characters of entries 0-50 (EntryIndex in menu/entry_index.h).
ENTRY_KEYS = (["*"] + [chr(c) for c in range(ord("A"), ord("Z") + 1)]
              + [chr(c) for c in range(ord("0"), ord("9") + 1)]
              + list("!@#$%^&()") + ["-_", "+=", "\\|", "`~", "?/"])
assert len(ENTRY_KEYS) == 51

WIDTH = 80
DATE_COLUMNS = range(5, 23)    # the shell writes the weekday and date here
CLOCK_COLUMNS = range(68, 76)  # and the clock here
KEY_COLUMN = 77                # a sub-menu's key, stamped by the shell


def write(name, lines):
    text = "".join(line + "\r\n" for line in lines)
    (HERE / name).write_bytes(text.encode("cp437"))


def framed(text=""):
    line = "\u2551" + text.ljust(WIDTH - 2) + "\u2551"
    assert len(line) == WIDTH, line
    assert "," not in line, line  # display lines are read as items
    return line


def title_row(title, key=" "):
    cells = list(framed())
    start = (WIDTH - len(title)) // 2 + 1
    cells[start - 1:start - 1 + len(title)] = title
    cells[KEY_COLUMN - 1] = key
    line = "".join(cells)
    assert all(line[c - 1] == " " for c in DATE_COLUMNS), line
    assert all(line[c - 1] == " " for c in CLOCK_COLUMNS), line
    return line


def border(left, fill, right):
    return left + fill * (WIDTH - 2) + right


TOP = border("\u2554", "\u2550", "\u2557")      # double top
DIVIDER = border("\u2560", "\u2550", "\u2563")  # double divider under the title
RULE = border("\u255f", "\u2500", "\u2562")     # single rule inside the frame
BOTTOM = border("\u255a", "\u2550", "\u255d")   # double bottom


def two_columns(left, right=""):
    return framed("     " + left.ljust(40) + right)


def select_file(header, commands):
    """header: lines between the banner and the key line; commands: key ->
    (command 1, command 2, command 3)."""
    lines = ["QELMENU," + PATH_DEFINITION, BANNER] + header + [KEY_LINE]
    for keys in ENTRY_KEYS:
        cmds = commands.get(keys, ("", "", ""))
        assert all("," not in c and len(c) <= 58 for c in cmds), cmds
        lines.append("<" + keys + ">," + ",".join(cmds))
    return lines + ["<END>"]


MAIN_COMMANDS = {
    "C": ("qelcldr", "", ""),
    "D": ("du -sh * | sort -h | less", "", ""),
    "E": ("${EDITOR:-vi}", "", ""),
    "H": ("less QELMENU.DOC", "", ""),
    "L": ("ls -la | less", "", ""),
    "S": ("sh", "", ""),
    "U": ("[MENU]", "U", "U"),
    "-_": ("ls -l | less", "", ""),
    "+=": ("df -h | less", "", ""),
}

MAIN_DISPLAY = [
    TOP,
    title_row("Q E L   D E S K T O P"),
    DIVIDER,
    framed(),
    two_columns("<C>  Calendar and reminders", "<E>  Text editor"),
    framed(),
    two_columns("<S>  Command shell (exit comes back)", "<D>  Disk usage here"),
    framed(),
    two_columns("<L>  File listing", "<H>  Read the user guide"),
    framed(),
    two_columns("<U>  A menu of your own"),
    framed(),
    RULE,
    two_columns("While the menu stays loaded:", "<-_>  Listing   <+=>  Free space"),
    framed(),
    framed("     F1 Help     Tab Scanner     Shift-Tab Colours     Esc Leave the menu"),
    framed("     Press the <KEY> of your choice:"),
    BOTTOM,
    "<*>",
    "Lines after the end marker are kept but not shown.",
]

TEMPLATE_DISPLAY = [
    TOP,
    title_row("S U B - M E N U", key="_"),
    DIVIDER,
    framed(),
    framed("     <*>  Back to the main menu"),
    framed(),
    framed("     This menu starts empty.  Fill it in from here"),
    framed("       Alt+key   set the commands of the entry with that key"),
    framed("       Ctrl-M    make an entry open another menu"),
    framed("       Ctrl-E    edit the lines of this screen"),
    framed(),
    RULE,
    framed("     F1 Help     Esc Leave the menu"),
    framed("     Press the <KEY> of your choice:"),
    BOTTOM,
    "<*>",
]


def main():
    write("QELMENU.SEL",
          select_file(["Main menu of the QEL desktop"], MAIN_COMMANDS)
          + ["Keys -_ += and \\| run their commands while the menu stays loaded.", ""])
    write("QELMENU.DAT", MAIN_DISPLAY)
    write("QELMENU_.SEL", select_file([], {"*": ("[MENU]", ".", ".")}) + [""])
    write("QELMENU_.DAT", TEMPLATE_DISPLAY)


if __name__ == "__main__":
    main()
