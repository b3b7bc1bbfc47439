#pragma once
// Blanking parts of the screen in a colour entry: the rest of the cursor's
// row, or whole rows. Widths are the program's screen width (80, or 40).

#include <cstdint>
#include <string>

#include "platform/machine/pc.h"
#include "screenlib/screen/screen_values.h"

namespace qel {

// count blanks; none for a count below 1.
std::string Blanks(int count);

// From the cursor column up to width, when the column is below width; the
// cursor stays where it was.
void FillToWidth(Pc& pc, const ScreenState& state, int16_t width, Color color_entry);

// width blanks from column 1 on each row from first to last that is on the
// screen; the cursor ends where it was, hidden.
void ClearRows(Pc& pc, const ScreenState& state, int16_t width, int16_t first, int16_t last,
               Color color_entry);

// As ClearRows, ending with the cursor at (first, 1), shown.
void ClearRowsHome(Pc& pc, const ScreenState& state, int16_t width, int16_t first, int16_t last,
                   Color color_entry);

}  // namespace qel
