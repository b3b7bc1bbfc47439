#pragma once
// F1 on the menu screen: "[ HELP WINDOW ]" with the keys of the menu shell
// and, with a mouse, "[ MOUSE HELP ]" beside it, until any key or click.

#include "menu/menu_run.h"

namespace qel {

// Both windows placed by H = DisplayCount, at least 15: the help window on
// rows H - 11 to H - 1, columns 2-41, the mouse help on rows H - 9 to
// H - 3, columns 48-79. The menu's redraw puts back what they covered.
void ShowHelpWindows(MenuRun& run);

}  // namespace qel
