#pragma once
// The output colour set straight by text colour and background, as the
// start-up, the blank screen and the key prompts do, rather than through a
// colour entry.

#include <cstdint>

#include "platform/machine/pc.h"

namespace qel {

// Pre: text 0-15, background 0-7.
inline void SetTextColors(Pc& pc, int text, int background) {
  pc.video.SetAttribute(static_cast<uint8_t>((background & 0x07) << 4 | (text & 0x0F)));
}

// Background black, the text colour (and blink) kept.
inline void SetBlackBackground(Pc& pc) { pc.video.SetAttribute(pc.video.attribute() & 0x8F); }

}  // namespace qel
