#pragma once
// The colour screen "[ COLORS ]": the user changes the entries of
// ColorTable, resets them, cycles the display type through "EGA", "CGA"
// and "MONO", and saves the result to the colour file. ConfigureColors
// mode 2 opens it.

#include <array>
#include <cstdint>
#include <string>

#include "platform/pc.h"
#include "screenlib/screen_values.h"
#include "screenlib/window_state.h"

namespace qel {

inline constexpr size_t kColorScreenLineCount = 16;
using ColorScreenLines = std::array<std::string, kColorScreenLineCount>;

// Lines 0-9 the sections (their "##" fields unfilled), 10-15 the legend
// (line 15's "\  \" unfilled); each 48 characters.
const ColorScreenLines& ColorScreenText();

// The character a click at pixel (x, y) stands for: the one under it in
// the sixteen lines, a place beside them taken as a blank of the window;
// empty past a line's end.
std::string ColorScreenPick(int16_t x, int16_t y);

// Pre: file_name is not empty. Opens one window level and closes it before
// returning; video_type may come back changed, the file written only when
// the user answers "Y" to the save question.
void ColorScreen(Pc& pc, ScreenState& state, WindowState& windows, const std::string& file_name,
                 std::string& video_type);

}  // namespace qel
