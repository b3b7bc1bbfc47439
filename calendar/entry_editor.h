#pragma once
// The calendar's edits of one entry line: the edit footer on row 25, the
// "▓" marks at both ends of the row edited, then the line editor over the
// 78 columns between them.

#include <cstdint>
#include <string>

#include "calendar/calendar_run.h"

namespace qel {

// The cursor starts after the date prefix and its two blanks.
inline constexpr int16_t kEntryTextPosition = 10;

// Edits text on the row; true when the user accepted it with Enter (text
// is then the edited text), false after Esc.
bool EditEntryOnRow(CalendarRun& run, int16_t row, std::string& text);

// The edit footer at row 25, column 1, in the Prompts/Messages colour.
void WriteEditFooter(CalendarRun& run);

}  // namespace qel
