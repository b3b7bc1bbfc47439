#pragma once
// What the calendar's displays share on screen and from the mouse: their
// help windows, grown over the display and closed by any key or click, the
// text cell a click landed on, and the mouse pointer put on a hook.

#include <cstdint>
#include <span>
#include <string_view>

#include "calendar/calendar_run.h"
#include "screenlib/input/key_input.h"

namespace qel {

inline constexpr int16_t kNoAction = 0;  // a click that works as no key

struct HelpLine {
  int16_t row;
  std::string_view text;
};

struct HelpWindow {
  std::string_view title;
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
  int16_t saved_bottom;  // the shadow's rows and columns too
  int16_t saved_right;
  std::span<const HelpLine> lines;  // from column 7, in Text in windows
  int16_t prompt_row;
  int16_t prompt_column;
};

// A window level opened over the frame and its shadow, the frame grown
// with its title and lines, " Press any <KEY> to continue:   " with the
// cursor two columns left of its end; then any key or click closes it.
void ShowHelpWindow(CalendarRun& run, const HelpWindow& help);

struct TextCell {
  int row;
  int column;
};

// Where the mouse is, as a text cell: 8 pixels to a character.
TextCell ClickedCell(CalendarRun& run);

// The mouse pointer on a text cell.
void PointAt(CalendarRun& run, int row, int column);

}  // namespace qel
