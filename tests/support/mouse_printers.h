#pragma once
// How the mouse tests show events and driver states when a case fails.

#include <ostream>

#include "platform/devices/mouse.h"
#include "tests/support/byte_printers.h"

namespace qel {

inline void PrintTo(const MouseEvent& event, std::ostream* os) {
  *os << "{row " << event.row << ", col " << event.col << ", buttons " << event.buttons << "}";
}

inline void PrintTo(const MouseStatus& status, std::ostream* os) {
  *os << "{buttons " << status.buttons << ", x " << status.x << ", y " << status.y << "}";
}

using testing_support::Hex;

}  // namespace qel
