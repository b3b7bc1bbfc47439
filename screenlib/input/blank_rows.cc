#include "screenlib/input/blank_rows.h"

#include <algorithm>

#include "screenlib/color/color_select.h"
#include "screenlib/input/text_cursor.h"

namespace qel {

std::string Blanks(int count) { return std::string(static_cast<size_t>(std::max(count, 0)), ' '); }

void FillToWidth(Pc& pc, const ScreenState& state, int16_t width, Color color_entry) {
  const CursorPlace back = CursorNow(pc);
  if (back.col >= width) return;
  SelectColor(pc, state, color_entry);
  pc.video.Write(Blanks(width - back.col + 1));
  pc.video.SetCursor(back.row, back.col);
}

void ClearRows(Pc& pc, const ScreenState& state, int16_t width, int16_t first, int16_t last,
               Color color_entry) {
  const CursorPlace back = CursorNow(pc);
  pc.video.SetCursorVisible(false);
  SelectColor(pc, state, color_entry);
  // Rows off the screen are skipped, so that no range makes a long loop.
  for (int row = std::max<int>(first, 1); row <= std::min<int>(last, kRows); ++row) {
    pc.video.SetCursor(row, 1);
    pc.video.Write(Blanks(width));
  }
  pc.video.SetCursor(back.row, back.col);
}

void ClearRowsHome(Pc& pc, const ScreenState& state, int16_t width, int16_t first, int16_t last,
                   Color color_entry) {
  ClearRows(pc, state, width, first, last, color_entry);
  ShowTypingCursorAt(pc, first, 1);
}

}  // namespace qel
