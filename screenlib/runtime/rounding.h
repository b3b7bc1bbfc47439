#pragma once
// Reals become 16-bit numbers the way the programs' run-time did it: to the
// nearest integer, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).

#include "platform/runtime/whole_numbers.h"

namespace qel {

// Pre: value is finite and within the range of int.
inline int RoundHalfEven(double value) {
  const double floor_value = FloorOf(value);
  const double fraction = value - floor_value;
  int result = static_cast<int>(floor_value);
  if (fraction > 0.5 || (fraction == 0.5 && result % 2 != 0)) ++result;
  return result;
}

}  // namespace qel
