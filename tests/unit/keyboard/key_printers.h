#pragma once
// How the keyboard tests show keys and input bytes when a case fails.

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/keyboard.h"

namespace qel {

// As PollKey sees the key: its code (255 + scan for an extended key), the
// scan code and the shift flags.
inline void PrintTo(const BiosKey& key, std::ostream* os) {
  const int code = key.ascii != 0 ? key.ascii : 255 + key.scan;
  char text[48];
  std::snprintf(text, sizeof text, "{code %d, scan %02Xh, flags %02Xh}", code, key.scan, key.shift_flags);
  *os << text;
}

}  // namespace qel

// Input bytes in hex, as a probe of the terminal would log them.
inline std::string Hex(std::string_view bytes) {
  std::string out;
  char byte[4];
  for (const char c : bytes) {
    std::snprintf(byte, sizeof byte, "%02X ", static_cast<unsigned char>(c));
    out += byte;
  }
  if (!out.empty()) out.pop_back();
  return out;
}
