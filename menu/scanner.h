#pragma once
// The scanner (Tab on the menu): the card file QELMENU.SCN of the menu
// directory browsed, searched by first letter, edited, and dialled through
// the modem on COM2, in a window from row R - 5 to 25 under the menu's R
// display lines. Changes are saved when it is left with Esc.

namespace qel {

struct MenuRun;

// Returns to the key loop with the key code cleared. A file that is missing
// or does not fit, or a modem that does not answer, leaves the reason in
// PendingMessage; the menu is drawn again in full.
void Scanner(MenuRun& run);

}  // namespace qel
