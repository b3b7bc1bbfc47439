#pragma once
// The mouse driver (int 33h functions 0-4) as the programs use it: found
// and reset once, pointer shown and hidden, clicks reported once each as
// whole clicks. Coordinates are pixels, 8 to a text cell. Every operation
// but MouseInit does nothing while MousePresent is 0.

#include <cstdint>

#include "platform/machine/pc.h"
#include "screenlib/screen/screen_values.h"

namespace qel {

// First call: finds the driver, resets it and sets MousePresent to its
// button count (0 without a driver). Later calls reset a present driver.
void MouseInit(Pc& pc, ScreenState& state);
void MouseShow(Pc& pc, ScreenState& state);
void MouseHide(Pc& pc, ScreenState& state);

struct MouseClick {
  int16_t left = 0;    // 1 when the left button was in the click
  int16_t middle = 0;  // 1 when the middle button was in the click
  int16_t right = 0;   // 1 when the right button was in the click
  int16_t mask = 0;    // bit 0 left, bit 1 right, bit 2 middle
};

// One completed click, or mask 0. A click is reported only after a poll has
// seen all buttons up, so the first call of a run only arms; buttons held
// through 200 polls with none added are reported as if released.
MouseClick MouseButtons(Pc& pc, ScreenState& state);

// The pointer position where the reports taken so far left it: read after
// a click, the click's place, taking no later report from the next poll.
// x and y are left alone without a mouse.
void MousePosition(Pc& pc, const ScreenState& state, int16_t& x, int16_t& y);
void MouseSetPosition(Pc& pc, const ScreenState& state, int16_t x, int16_t y);

}  // namespace qel
