#pragma once
// The end of the menu shell when the user leaves it: the hand-off file
// removed, so that the next start from DOS shows the banner and the main
// menu, and a pending message shown on the cleared screen.

#include "menu/menu_run.h"

namespace qel {

// Deletes MenuPath + "\QELPASS.DAT" and the one the start-up could not use
// (a missing file is no error), clears the
// screen in white on black and, when PendingMessage holds a text, flashes
// it on row 24 and waits 5 s. The caller then ends the program.
void ExitShell(MenuRun& run);

}  // namespace qel
