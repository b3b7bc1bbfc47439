#pragma once
// The cursor of the output page: hidden while a screen is drawn, shown only
// where the user types, as a block from scan line 5 to scan line 7.

#include "platform/machine/pc.h"

namespace qel {

inline constexpr int kTypingCursorTop = 5;
inline constexpr int kTypingCursorBottom = 7;

inline void HideCursorAt(Pc& pc, int row, int col) {
  pc.video.SetCursorVisible(false);
  pc.video.SetCursor(row, col);
}

inline void ShowTypingCursorAt(Pc& pc, int row, int col) {
  pc.video.SetCursor(row, col);
  pc.video.SetCursorShape(kTypingCursorTop, kTypingCursorBottom);
  pc.video.SetCursorVisible(true);
}

// Where the cursor of the output page is, to be put back after a write.
struct CursorPlace {
  int row;
  int col;
};

inline CursorPlace CursorNow(const Pc& pc) {
  return {pc.video.cursor_row(), pc.video.cursor_col()};
}

}  // namespace qel
