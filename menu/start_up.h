#pragma once
// The menu shell from its start: the screen set-up, the way back to the
// menu that was on screen before the launcher ran (QELPASS.DAT), LoadMenu
// with its path definition check and fast start, and the opening of a
// sub-menu.

#include "menu/menu_run.h"

namespace qel {

// The whole run: the screen set-up, then the stages as their steps lead
// from one to the next, until the program ends.
void RunShell(MenuRun& run);

// Reads the select file, checks the path definition (asking for it when it
// is incomplete), acts on a key that is already waiting without drawing
// anything (the fast start), else reads the display file and today's date.
// Next: the key loop, the restart point, or the end (Esc at the drive
// prompt, or a display file that ends before its end marker).
ShellStep LoadMenu(MenuRun& run);

// A sub-menu entry's menu, its files made from the templates when missing.
// kLoadMenu with the screen cleared for it; kKeyLoop when it cannot be
// opened (PendingMessage says why).
// Pre: the entry is a sub-menu entry.
ShellStep OpenSubMenu(MenuRun& run, int entry);

}  // namespace qel
