/*
 * Turns a colour entry into a video attribute byte and makes it the current one, so that text
 * written afterwards takes the entry's colours.
 */
#include "screenlib/color/color_select.h"

#include "screenlib/runtime/rounding.h"
#include "screenlib/input/text_cursor.h"

namespace qel {

uint8_t ColorAttribute(const ColorEntry& entry) {
  // Rounding comes before masking because the entries hold doubles. Text 14 on background 1 gives
  // 1 << 4 | 14, which is 0x1E.
  const int text = RoundHalfEven(entry.text) & 0x0F;
  const int background = RoundHalfEven(entry.background) & 0x07;
  return static_cast<uint8_t>(background << 4 | text);
}

uint8_t AttributeOf(const ScreenState& state, Color entry) {
  return ColorAttribute(EntryOf(state.ColorTable, entry));
}

void SelectColor(Pc& pc, const ScreenState& state, Color entry) {
  pc.video.SetAttribute(AttributeOf(state, entry));
}

void WriteHiddenAt(Pc& pc, const ScreenState& state, int row, int column, Color entry, std::string_view text) {
  SelectColor(pc, state, entry);
  HideCursorAt(pc, row, column);
  pc.video.Write(text);
}

}  // namespace qel
