#pragma once
// Selecting a colour entry of the shared ColorTable before a screen write.

#include <cstdint>
#include <string_view>

#include "platform/machine/pc.h"
#include "screenlib/screen/screen_values.h"

namespace qel {

// The attribute byte of an entry: text colour in the low four bits,
// background in the next three.
uint8_t ColorAttribute(const ColorEntry& entry);

// Text colour and background of the entry become the output colour. The
// entry is passed as a real and rounded; one outside 0-10 is taken as the
// nearest of them.
void SelectColor(Pc& pc, const ScreenState& state, double entry);

// The entry selected, the cursor hidden at (row, column) and the text
// written there: the one write most screens are drawn with.
void WriteHiddenAt(Pc& pc, const ScreenState& state, int row, int column, double entry, std::string_view text);

}  // namespace qel
