#pragma once
// The help windows of every screen: a double frame with its title and a
// shadow, in Window frames around Text in windows, and its lines of text.
// Whether a level is saved under it, what prompt follows and how it closes
// is the screen's own.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/machine/pc.h"
#include "screenlib/dates/timing.h"
#include "screenlib/screen/screen_values.h"
#include "screenlib/windows/rect.h"

namespace qel {

struct HelpLine {
  int16_t below_top;  // rows below the frame's top row
  std::string_view text;
};

struct HelpWindow {
  std::string_view title;
  Rect frame;
  int16_t text_column;
  std::span<const HelpLine> lines;
};

enum class FrameGrowth {
  kExplode,  // grown from its centre (ExplodeFrame)
  kAtOnce,   // drawn whole at once, as when it is drawn again in place (DrawFrame)
  kPaged,    // grown on the rectangle as given (ExplodeFramePaged)
};

// The frame, then each line in Text in windows at its row from
// text_column; the cursor is left hidden. Every help window lies on the
// screen, so the frame's fitting changes nothing.
void DrawHelpWindow(Pc& pc, ScreenState& state, TimingState& timing, const HelpWindow& help,
                    FrameGrowth growth = FrameGrowth::kExplode);

// What a window level saves under a help window: the frame and its shadow,
// a row below and two columns to the right.
Rect ShadowedArea(const Rect& frame);

}  // namespace qel
