#pragma once
// A built-in palette as the palette registers hold it once loaded.

#include <array>
#include <cstdint>

#include "screenlib/color/palette.h"

namespace qel::testing_support {

inline std::array<uint8_t, 16> RegistersOf(const BuiltInPalette& palette) {
  std::array<uint8_t, 16> registers{};
  for (size_t i = 0; i < registers.size(); ++i) registers[i] = static_cast<uint8_t>(palette[i]);
  return registers;
}

}  // namespace qel::testing_support
