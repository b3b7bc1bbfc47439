#pragma once
// A program's screen library state on a whole virtual PC, for the prompt
// and key tests; with or without a mouse, whose first poll only arms it.

#include <cstdio>
#include <ostream>
#include <string>

#include "screenlib/input/key_input.h"
#include "screenlib/screen/screen_values.h"
#include "screenlib/dates/timing.h"
#include "tests/support/armed_mouse.h"
#include "tests/support/test_machine.h"

namespace qel {

inline bool operator==(const KeyEvent& a, const KeyEvent& b) {
  return a.text == b.text && a.code == b.code && a.upper == b.upper && a.digit == b.digit;
}

inline void PrintTo(const KeyEvent& e, std::ostream* os) {
  std::string text;
  for (const char c : e.text) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
    text += hex;
  }
  *os << "{text \"" << text << "\", code " << e.code << ", upper " << e.upper << ", digit "
      << e.digit << "}";
}

struct PromptRig {
  explicit PromptRig(bool mouse = false) {
    if (mouse) testing_support::InstallArmedMouse(m.pc, state);
  }

  // Virtual microseconds since the machine started.
  int64_t Micros() {
    const LocalTime t = m.clock.Now();
    return (t.day - 20) * 86'400'000'000LL + t.micros_since_midnight - 36'000'000'000LL;
  }

  testing_support::TestMachine m;
  ScreenState state;
  TimingState timing;
};

}  // namespace qel
