#pragma once
// floor, round and llround as the C library's maths computes them, made
// here so that the programs need no maths library: loading and binding it
// is a shared object more at every start (a fifth of a millisecond).

#include <cmath>
#include <cstdint>

namespace qel {

// Doubles from 2^52 up hold whole numbers only (and infinities and NaN are
// passed on): what is left to round is exact in int64_t.
inline bool HasFraction(double value) { return std::fabs(value) < 0x1p52; }

// The whole part of value, its sign kept for a zero (-0.3 gives -0.0).
inline double TowardZero(double value) {
  return std::copysign(static_cast<double>(static_cast<int64_t>(value)), value);
}

// std::floor.
inline double FloorOf(double value) {
  if (!HasFraction(value)) return value;
  const double whole = TowardZero(value);
  return whole > value ? whole - 1 : whole;
}

// std::round: halves away from zero.
inline double RoundHalfAway(double value) {
  if (!HasFraction(value)) return value;
  const double whole = TowardZero(value);
  const double rest = value - whole;  // exact
  if (rest >= 0.5) return whole + 1;
  if (rest <= -0.5) return whole - 1;
  return whole;
}

// std::llround. Pre: the result fits in int64_t.
inline int64_t RoundToInteger(double value) { return static_cast<int64_t>(RoundHalfAway(value)); }

}  // namespace qel
