#pragma once
// How the keyboard tests show keys and input bytes when a case fails.

#include <cstdio>
#include <ostream>

#include "platform/devices/keyboard.h"
#include "tests/support/byte_printers.h"

namespace qel {

// As PollKey sees the key: its code (255 + scan for an extended key), the
// scan code and the shift flags.
inline void PrintTo(const BiosKey& key, std::ostream* os) {
  const int code = key.ascii != 0 ? key.ascii : 255 + key.scan;
  char text[48];
  std::snprintf(text, sizeof text, "{code %d, scan %02Xh, flags %02Xh}", code, key.scan, key.shift_flags);
  *os << text;
}

using testing_support::Hex;

}  // namespace qel
