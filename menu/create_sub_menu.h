#pragma once
// CreateSubMenu (Ctrl-M): an entry shown on the menu made a sub-menu entry,
// with the key its sub-menu's files are named by ("." for the main menu),
// saved with the select file; then the display editor on the entry's row.

#include "menu/shell_state.h"

namespace qel {

struct MenuRun;

// The first entry whose label shows key k on the menu: the open bracket
// followed by k, or k followed by the close bracket; kNoEntry for none.
int EntryShowingKey(const Shell& shell, char k);

void CreateSubMenu(MenuRun& run);

}  // namespace qel
