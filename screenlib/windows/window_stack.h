#pragma once
// Opening and closing a window level: WindowDepth counts nested windows and
// each level keeps the screen under its window in WindowStack.

#include <cstdint>

#include "platform/machine/pc.h"
#include "screenlib/screen/screen_values.h"
#include "screenlib/windows/rect.h"
#include "screenlib/windows/window_state.h"

namespace qel {

// WindowDepth + 1, then SaveArea of the area (a frame and its shadow) into
// slot `slot` of that level. Past level 10, or for a slot outside 0-4,
// nothing is saved and StatusMessage says "< Dimension Error! >"; the depth
// still counts, so that the matching close leaves the outer levels in order.
void OpenWindowLevel(Pc& pc, ScreenState& state, WindowState& windows, int16_t slot, const Rect& area);

// RestoreArea of slot `slot` of the current level at the area's top-left
// cell, then WindowDepth - 1. A level that saved nothing restores nothing.
void CloseWindowLevel(Pc& pc, const ScreenState& state, WindowState& windows, int16_t slot, const Rect& area);

}  // namespace qel
