#pragma once
// The screen set-up both interactive programs run first: screen size,
// shared values and tables, start-up colours, palette 1, the display type
// found and COLOR.DAT loaded, the pages chosen and the screen cleared.

#include "platform/machine/pc.h"
#include "screenlib/screen/screen_pages.h"
#include "screenlib/screen/screen_values.h"

namespace qel {

// QELMENU's set-up. The menu sets its banner text itself (it is a value of
// its own, which nothing here reads). Ends with the mouse initialised,
// page 0 output and shown, the screen cleared in white on black and, on an
// "EGA", the palette table in the registers.
void StartMenuScreen(Pc& pc, ScreenState& state);

// The menu's restart point: the set-up from the mouse on (the driver is
// reset again), the colour configuration loaded again for the type in force
// and the screen cleared.
void RestartMenuScreen(Pc& pc, ScreenState& state);

// QELCLDR's set-up, with the page probe filling pages. On an "EGA" the
// palette table is loaded and the screen cleared in colour 7 on background
// 5 (dark blue through palette 4), otherwise on background 0. Ends with the
// mouse initialised.
void StartCalendarScreen(Pc& pc, ScreenState& state, CalendarPages& pages);

}  // namespace qel
