/*
 * Draws a help window by one of three ways of growing its frame, then writes the text over the
 * finished interior.
 */
#include "screenlib/windows/help_window.h"

#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/windows/frames.h"

namespace qel {

void DrawHelpWindow(Pc& pc, ScreenState& state, TimingState& timing, const HelpWindow& help, FrameGrowth growth) {
  const FrameStyle style{BoxDouble, true, Color::kFrames, Color::kWindowText};
  switch (growth) {
    case FrameGrowth::kExplode:
      ExplodeFrame(pc, state, timing, help.title, help.frame, style);
      break;
    case FrameGrowth::kAtOnce:
      DrawFrame(pc, state, help.title, help.frame, style);
      break;
    case FrameGrowth::kPaged:
      ExplodeFramePaged(pc, state, timing, help.title, help.frame, style);
      break;
  }
  for (const HelpLine& line : help.lines) {
    // Rows count from the frame as given, not from the fitted one DrawFrame returns.
    WriteHiddenAt(pc, state, help.frame.top + line.below_top, help.text_column, Color::kWindowText, line.text);
  }
}

Rect ShadowedArea(const Rect& frame) {
  // Rows 5-12 and columns 10-40 give 5-13 and 10-42. Nothing is cut here, and SaveArea refuses an
  // area that leaves the screen.
  return {frame.top, frame.left, static_cast<int16_t>(frame.bottom + 1), static_cast<int16_t>(frame.right + 2)};
}

}  // namespace qel
