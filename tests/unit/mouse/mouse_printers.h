#pragma once
// How the mouse tests show events and driver states when a case fails.

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/mouse.h"

namespace qel {

inline void PrintTo(const MouseEvent& event, std::ostream* os) {
  *os << "{row " << event.row << ", col " << event.col << ", buttons " << event.buttons << "}";
}

inline void PrintTo(const MouseStatus& status, std::ostream* os) {
  *os << "{buttons " << status.buttons << ", x " << status.x << ", y " << status.y << "}";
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
