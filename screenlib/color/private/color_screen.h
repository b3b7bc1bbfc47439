#pragma once
// The colour screen "[ COLORS ]": the user changes the entries of
// ColorTable, resets them, cycles the display type through "EGA", "CGA"
// and "MONO", and saves the result to the colour file. ConfigureColors
// mode 2 opens it.

#include <cstdint>
#include <string>

#include "platform/machine/pc.h"
#include "screenlib/screen/screen_values.h"
#include "screenlib/windows/window_state.h"

namespace qel {

// The character a click at pixel (x, y) stands for in the screen's sixteen
// lines (rows 4-13 and 15-20 from column 16), as unfilled: an x beside them
// is taken as column 54, the divider row as the line above it, a y above or
// below as the last line.
std::string ColorScreenPick(int16_t x, int16_t y);

// Pre: file_name is not empty. Opens one window level and closes it before
// returning; video_type may come back changed, the file written only when
// the user answers "Y" to the save question. Returns the DOS error of that
// save, kDosOk when none failed.
int ColorScreen(Pc& pc, ScreenState& state, WindowState& windows, const std::string& file_name,
                std::string& video_type);

}  // namespace qel
