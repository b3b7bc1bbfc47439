#pragma once
// A window's place on the text screen: its frame's rows and columns,
// 1-based and inclusive.

#include <cstdint>

namespace qel {

struct Rect {
  int16_t top = 0;
  int16_t left = 0;
  int16_t bottom = 0;
  int16_t right = 0;
};

}  // namespace qel
