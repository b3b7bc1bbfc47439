#pragma once
// The menu's key loop: draws the menu, waits for a key or a click (the
// idle blanker and the clock running between polls) and acts on it: an
// entry opens its sub-menu, runs in place (entries 46-48) or goes to the
// launcher; F1 shows the help windows, Space blanks the rows below the
// menu, Esc leaves the shell.

#include "menu/menu_run.h"

namespace qel {

inline constexpr char kLauncherMissingMessage[] = "< QELBASE.EXE not found! >";
inline constexpr char kHandOffNotWrittenMessage[] = "< QELPASS.DAT could not be written! >";
inline constexpr char kInterpreterMissingMessage[] = "< Command interpreter not found! >";

// Runs from the loop's first step until the shell must go elsewhere: the
// restart point (the fast start's key did not leave the menu), LoadMenu (a
// sub-menu was opened) or the end (Esc, or the launcher took over).
ShellStep KeyLoop(MenuRun& run);

// The menu as the loop's first step draws it (the rows RedrawMode asks for
// and the reminders), the clock, and the cursor at its place.
void RedrawMenuScreen(MenuRun& run);

}  // namespace qel
