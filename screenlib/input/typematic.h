#pragma once
// The keyboard's repeat rate and delay, set through the keyboard controller.
// Neither program calls it.

#include <cstdint>

#include "platform/machine/pc.h"
#include "screenlib/screen/screen_values.h"
#include "screenlib/dates/timing.h"

namespace qel {

// Empties the keyboard buffer, then sends command F3h and the low byte of
// rate to port 60h, with pauses between. A failure flashes
// "< Sorry!  Unable to use non-standard keyboard! >" on row 24 with the
// alarm and sets rate to 44 (2Ch); the caller goes on.
void SetTypematic(Pc& pc, ScreenState& state, TimingState& timing, int16_t& rate);

}  // namespace qel
