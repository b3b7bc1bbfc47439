#pragma once
// QELMENU's idle screen blanker: between polls of the menu's key loop it
// shows the clock, and after the idle limit without keys it blanks the
// screen to one line that steps down a row every 5 seconds, until Space.

#include <cstdint>
#include <string_view>

#include "platform/machine/pc.h"
#include "screenlib/screen/screen_values.h"
#include "screenlib/dates/timing.h"

namespace qel {

// Kept by the menu shell for its whole run. Times are timer readings.
struct BlankerState {
  double BlankMark = 0;   // 0 while not blanked; else the timer at the last redraw of the blank screen
  int16_t BlankRow = 0;   // row of the blank screen's line, 1-24 once drawn
  Color ClockColor = Color::kHighlight;  // colour entry of the clock
  double LastActivity = 0;  // the last key; 0 until the first pass
  double IdleLimit = 0;     // seconds without a key before the screen blanks; 0 is 300
};

// The clock the blanker keeps at row 2, column 68 while the menu is shown.
void ShowIdleClock(Pc& pc, const ScreenState& state, TimingState& timing, const BlankerState& blanker);

// Called on every pass of the key loop with the code its poll found;
// returns the code the loop goes on with. The first pass makes IdleLimit
// 0 into 300 s and LastActivity 0 into now. A key refreshes LastActivity;
// while blanked every key but Space is swallowed (0 returned), and Space
// brings page 0 back: on an "EGA", where the blank screen is page 1 and
// the menu screen untouched, the Space is swallowed too; on other types it
// reaches the caller, which redraws. With no key: the clock at (2, 68)
// while not idle past the limit, else the blank screen with "     Press
// <Space> to restore screen for <program_name>:     ". Times are counted
// across midnight. With no key the PC is told the next moment anything
// changes: the clock's next second and the idle limit, or the blank line's
// next step.
int16_t IdleBlanker(Pc& pc, ScreenState& state, TimingState& timing, BlankerState& blanker, int16_t code,
                    std::string_view program_name);

}  // namespace qel
