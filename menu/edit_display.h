#pragma once
// EditDisplay (Ctrl-E): the menu picture edited line by line. Insert and
// Delete add and remove lines, R puts back the line Delete took last, Tab
// or E edits the selected line; Enter saves the display file when anything
// changed, Esc leaves it as it was.

#include <string>

#include "menu/shell_state.h"

namespace qel {

struct MenuRun;

// A new display line: "║", 78 blanks, "║".
inline const std::string kBlankDisplayLine = "\xBA" + std::string(78, ' ') + "\xBA";

// Line r and every slot after it up to the display file's last line move one
// slot down (the end marker and the lines behind it with them), and `line`
// takes slot r; DisplayCount grows by one. False, with nothing moved, when
// the file's last line would go past slot 50.
// Pre: 1 <= r <= DisplayCount + 1.
bool OpenDisplayLine(Shell& shell, int r, std::string line);

// The slots after line r move one slot up over it; DisplayCount shrinks by
// one. Pre: 1 <= r < DisplayCount.
void RemoveDisplayLine(Shell& shell, int r);

// The row EditDisplay starts on: for an entry, the first of rows 4 to
// DisplayCount - 2 whose upper-cased text holds the label's first two
// characters ("<K"), or for entries 46-50 its third and fourth ("_>");
// else DisplayCount - 3, at least row 1.
int StartingRow(const Shell& shell, int entry);

// Runs the display editor until Enter or Esc, or until a line has been
// edited; entry is the entry whose commands were just edited, or kNoEntry.
// Leaves RedrawMode 2 (0 after a line edit: the bracket pair may have
// changed).
void EditDisplay(MenuRun& run, int entry);

}  // namespace qel
