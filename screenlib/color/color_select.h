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

// The attribute byte of one of the table's entries.
uint8_t AttributeOf(const ScreenState& state, Color entry);

// Text colour and background of the entry become the output colour.
void SelectColor(Pc& pc, const ScreenState& state, Color entry);

// The entry selected, the cursor hidden at (row, column) and the text
// written there: the one write most screens are drawn with.
void WriteHiddenAt(Pc& pc, const ScreenState& state, int row, int column, Color entry, std::string_view text);

}  // namespace qel
