#pragma once
// Finding out the display: its type, whether it shows colour, and how many
// display pages it holds.

#include "platform/machine/pc.h"
#include "screenlib/screen/screen_values.h"

namespace qel {

// Sets VideoType ("EGA", "CGA" or "MONO"), ColorSwitch and PageCount from
// the adapter and leaves output and shown page at 0. Mode 3 with a palette
// load that works is an EGA, mode 3 without one a CGA, any other mode MONO.
// Pre: PaletteTable holds what the registers may be loaded with.
void DetectVideo(Pc& pc, ScreenState& state);

}  // namespace qel
