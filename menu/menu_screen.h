#pragma once
// The menu screen: the display lines drawn row by row, the keys between the
// menu's bracket pair highlighted, today's name and date on row 2, and the
// place where the cursor waits.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "menu/shell_state.h"
#include "platform/machine/pc.h"
#include "screenlib/input/key_input.h"
#include "screenlib/screen/screen_values.h"

namespace qel {

// How much of the menu the next DrawMenu draws.
inline constexpr int16_t kRedrawAll = 0;        // all rows, the bracket pair found again
inline constexpr int16_t kRedrawFromRow4 = 1;   // rows 1-3 stay as they are
inline constexpr int16_t kRedrawKeepPair = 2;   // all rows, the bracket pair kept

// The state of the menu screen and its key loop for one run.
struct MenuScreen {
  int16_t RedrawMode = kRedrawAll;
  int16_t CursorRow = 1;  // where the cursor waits, from the last drawn line with a ":"
  int16_t CursorColumn = 1;
  std::string TodayName;  // "Monday"
  std::string TodayText;  // "05JAN91"
  KeyEvent key;           // the last poll
  bool KeyWaiting = false;  // the fast start left a key in `key` for the key loop
};

// The pair a line sets: the first of "<", "(", "[", "{" that occurs in it
// (in that order, wherever it stands) with its closing partner. False when
// the line holds none of them.
bool FindBracketPair(std::string_view line, std::string& open, std::string& close);

// One run of highlighted characters: 1-based column and length.
struct Highlight {
  int column;
  int length;
};

// For each open bracket from the second column on that a close bracket
// follows later in the line, the characters strictly between the two.
// Pre: open and close are one character each.
std::vector<Highlight> BracketedKeys(std::string_view line, char open, char close);

// Draws the rows RedrawMode asks for (leaving it at 1), then, after a
// sub-menu has been opened (LoadState 2), blanks the rows below the menu;
// then the day's reminders below it; shows the mouse pointer.
void DrawMenu(Pc& pc, ScreenState& state, Shell& shell, MenuScreen& menu);

}  // namespace qel
