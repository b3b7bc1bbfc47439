#pragma once
// Naming a drive and a directory on four screen rows, row - 1 to row + 2:
// the drive by one key press, then the directory path in a 35-column field.

#include <cstdint>
#include <string>

#include "platform/machine/pc.h"
#include "screenlib/line_editor/line_editor.h"
#include "screenlib/screen/screen_values.h"

namespace qel {

// Shows the drive ("░░" when empty) and waits for a letter (drive becomes
// it and ":", in upper case), Enter (drive kept) or Esc or both buttons
// (drive becomes "X"); any other key shows the prompt again. Clicks count
// as their letters: left "Y:", right "N:", middle "X:".
void DrivePrompt(Pc& pc, ScreenState& state, int16_t width, std::string& drive, int16_t row,
                 int16_t column, Color color_entry);

// drive becomes its first two characters and then goes through DrivePrompt
// (the caller tests it for "X"); then path is edited after
// " Current file path: ", the drive and "\". Accepted, path becomes the
// edited text in upper case without a leading and then a trailing "\";
// cancelled, path is kept.
void PathPrompt(LineEditor& editor, int16_t width, std::string& drive, std::string& path,
                int16_t row, int16_t column, Color color_entry);

}  // namespace qel
