#pragma once
// What the calendar's displays share on screen and from the mouse: their
// help windows, grown over the display and closed by any key or click, the
// text cell a click landed on, and the mouse pointer put on a hook.

#include <cstdint>
#include <span>

#include "calendar/calendar_run.h"
#include "screenlib/input/key_input.h"
#include "screenlib/windows/help_window.h"

namespace qel {

inline constexpr int16_t kNoAction = 0;  // a click that works as no key

// A display's help window (its lines from column 7) and where its prompt
// goes.
struct DisplayHelp {
  HelpWindow window;
  int16_t prompt_row;
  int16_t prompt_column;
};

// A window level opened over the frame and its shadow, the help window
// grown, " Press any <KEY> to continue:   " with the cursor two columns left
// of its end; then any key or click closes it.
void ShowHelpWindow(CalendarRun& run, const DisplayHelp& help);

struct TextCell {
  int row;
  int column;
};

// Where the mouse is, as a text cell: 8 pixels to a character.
TextCell ClickedCell(CalendarRun& run);

// A place a left click works as a key on: one row, columns first to last.
struct ClickPlace {
  int16_t row;
  int16_t first_column;
  int16_t last_column;
  int16_t code;
};

// The key of the first place holding the cell; kNoAction when none does.
int16_t KeyOfPlace(std::span<const ClickPlace> places, const TextCell& cell);

// The mouse pointer on a text cell.
void PointAt(CalendarRun& run, int row, int column);

}  // namespace qel
