#include "screenlib/windows/help_window.h"

#include <string>

#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/windows/frames.h"

namespace qel {

namespace {

constexpr int16_t kShadow = 1;

}  // namespace

void DrawHelpWindow(Pc& pc, ScreenState& state, TimingState& timing, const HelpWindow& help, FrameGrowth growth) {
  Rect frame = help.frame;
  std::string box(BoxDouble);
  Color border = Color::kFrames;
  Color interior = Color::kWindowText;
  switch (growth) {
    case FrameGrowth::kExplode:
      ExplodeFrame(pc, state, timing, help.title, box, frame.top, frame.left, frame.bottom, frame.right, kShadow,
                   border, interior);
      break;
    case FrameGrowth::kAtOnce:
      DrawFrame(pc, state, help.title, box, frame.top, frame.left, frame.bottom, frame.right, kShadow, border,
                interior);
      break;
    case FrameGrowth::kPaged:
      ExplodeFramePaged(pc, state, timing, help.title, BoxDouble, frame.top, frame.left, frame.bottom, frame.right,
                        border, interior);
      break;
  }
  for (const HelpLine& line : help.lines) {
    WriteHiddenAt(pc, state, help.frame.top + line.below_top, help.text_column, Color::kWindowText, line.text);
  }
}

Rect ShadowedArea(const Rect& frame) {
  return {frame.top, frame.left, static_cast<int16_t>(frame.bottom + 1), static_cast<int16_t>(frame.right + 2)};
}

}  // namespace qel
