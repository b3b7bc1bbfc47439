#include "screenlib/color/color_select.h"

#include "screenlib/runtime/rounding.h"
#include "screenlib/input/text_cursor.h"

namespace qel {

uint8_t ColorAttribute(const ColorEntry& entry) {
  const int text = RoundHalfEven(entry.text) & 0x0F;
  const int background = RoundHalfEven(entry.background) & 0x07;
  return static_cast<uint8_t>(background << 4 | text);
}

void SelectColor(Pc& pc, const ScreenState& state, double entry) {
  constexpr double kLast = kColorEntryCount - 1;
  const double index = entry > kLast ? kLast : (entry >= 0 ? entry : 0);  // NaN gives 0
  pc.video.SetAttribute(ColorAttribute(state.ColorTable[RoundHalfEven(index)]));
}

void WriteHiddenAt(Pc& pc, const ScreenState& state, int row, int column, double entry, std::string_view text) {
  SelectColor(pc, state, entry);
  HideCursorAt(pc, row, column);
  pc.video.Write(text);
}

}  // namespace qel
