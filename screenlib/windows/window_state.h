#pragma once
// The shared values of the window module: the save buffers of nested
// windows, their depth, the programs' fixed screen lines and the date the
// banner last showed. One WindowState is made by each program at start and
// passed by reference with the ScreenState.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

// A saved rectangle: columns - 1, rows - 1, then character/attribute pairs
// row by row, then two spare bytes.
using SaveBuffer = std::vector<uint8_t>;

inline constexpr int kWindowLevels = 11;    // levels 0-10
inline constexpr int kWindowSlots = 5;      // slots 0-4; the colour screen uses slot 1
inline constexpr int kScreenLineCount = 26;  // indexes 0 to ScreenHeight

struct WindowState {
  std::array<std::array<SaveBuffer, kWindowSlots>, kWindowLevels> WindowStack;
  int16_t WindowDepth = 0;  // the level of the innermost open window; 0 with none open
  // Index 0 is the program's banner title; DrawBanner may fill 1-4.
  std::array<std::string, kScreenLineCount> ScreenLines;

  // Today as DrawBanner last showed it.
  int16_t TodayDay = 0;
  int16_t TodayMonth = 0;
  int16_t TodayYear = 0;  // four digits
};

}  // namespace qel
