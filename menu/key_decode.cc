#include "menu/key_decode.h"

#include <array>

#include "platform/devices/keyboard.h"
#include "screenlib/runtime/rounding.h"

namespace qel {
namespace {

constexpr int kPixelsPerCell = 8;
constexpr int kFirstPickRow = 4;  // rows 1-3 hold the menu's title

struct AltKey {
  int16_t code;  // 255 + scan code
  int entry;
};

constexpr std::array<AltKey, 41> kAltKeys = {{
    {255 + 30, 1},   // A
    {255 + 48, 2},   // B
    {255 + 46, 3},   // C
    {255 + 32, 4},   // D
    {255 + 18, 5},   // E
    {255 + 33, 6},   // F
    {255 + 34, 7},   // G
    {255 + 35, 8},   // H
    {255 + 23, 9},   // I
    {255 + 36, 10},  // J
    {255 + 37, 11},  // K
    {255 + 38, 12},  // L
    {255 + 50, 13},  // M
    {255 + 49, 14},  // N
    {255 + 24, 15},  // O
    {255 + 25, 16},  // P
    {255 + 16, 17},  // Q
    {255 + 19, 18},  // R
    {255 + 31, 19},  // S
    {255 + 20, 20},  // T
    {255 + 22, 21},  // U
    {255 + 47, 22},  // V
    {255 + 17, 23},  // W
    {255 + 45, 24},  // X
    {255 + 21, 25},  // Y
    {255 + 44, 26},  // Z
    {384, 27},       // 0
    {375, 28},       // 1
    {376, 29},       // 2
    {377, 30},       // 3
    {378, 31},       // 4
    {379, 32},       // 5
    {380, 33},       // 6
    {381, 34},       // 7
    {382, 35},       // 8
    {383, 36},       // 9
    {385, 46},       // -
    {386, 47},       // =
    {298, 48},       // backslash
    {296, 49},       // backquote
    {308, 50},       // /
}};
static_assert(kAltKeys.size() == 26 + 10 + 5);

}  // namespace

int16_t WithCtrl(int16_t code, int16_t shift_state) {
  if (code < kExtendedKeyBase && (shift_state & kShiftCtrl) != 0) return static_cast<int16_t>(code + kCtrlKeyOffset);
  return code;
}

int AltKeyEntry(int16_t code) {
  for (const AltKey& key : kAltKeys) {
    if (key.code == code) return key.entry;
  }
  return kNoEntry;
}

char PickedKey(const Shell& shell, int16_t x, int16_t y) {
  const int row = RoundHalfEven(y / static_cast<double>(kPixelsPerCell)) + 1;
  const int c = RoundHalfEven(x / static_cast<double>(kPixelsPerCell));
  if (x <= 0 || row < kFirstPickRow || row >= shell.DisplayCount || shell.OpenBracket.empty()) return 0;
  const std::string& line = shell.DisplayLines[row];
  // Characters c and c + 1 of the line (1-based): the one left of the
  // pointer's column and the one under it.
  if (c < 1 || static_cast<size_t>(c) + 1 > line.size() || line[c - 1] != shell.OpenBracket[0]) return 0;
  return line[c];
}

}  // namespace qel
