#pragma once
// A mouse driver installed and found, and the first key poll made, which
// only arms the click report: the next click is then reported as a key.

#include "platform/machine/pc.h"
#include "screenlib/input/key_input.h"
#include "screenlib/input/mmouse.h"
#include "screenlib/screen/screen_values.h"

namespace qel::testing_support {

inline void InstallArmedMouse(Pc& pc, ScreenState& state) {
  pc.mouse.set_installed(true);
  MouseInit(pc, state);
  KeyEvent arm;
  PollKey(pc, state, arm);
}

}  // namespace qel::testing_support
