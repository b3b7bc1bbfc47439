#pragma once
// Selecting a colour entry of the shared ColorTable before a screen write.

#include <cstdint>

#include "platform/pc.h"
#include "screenlib/screen_values.h"

namespace qel {

// The attribute byte of an entry: text colour in the low four bits,
// background in the next three.
uint8_t ColorAttribute(const ColorEntry& entry);

// Text colour and background of the entry become the output colour. The
// entry is passed as a real and rounded; one outside 0-10 is taken as the
// nearest of them.
void SelectColor(Pc& pc, const ScreenState& state, double entry);

}  // namespace qel
