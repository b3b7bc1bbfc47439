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

// Kept by the menu shell for its whole run.
struct BlankerState {
  double BlankMark =
      0;  // 0 while not blanked; else the timer at the last redraw of the blank screen
  int16_t BlankRow = 0;   // row of the blank screen's line, 1-24 once drawn
  Color ClockColor = Color::kHighlight;  // colour entry of the clock
};

// The clock the blanker keeps at row 2, column 68 while the menu is shown.
void ShowIdleClock(Pc& pc, const ScreenState& state, TimingState& timing, const BlankerState& blanker);

// Called on every pass of the key loop with the code its poll found.
// Writes back: idle_limit 0 becomes 300 s, last_activity 0 becomes now.
// A key refreshes last_activity; while blanked every key but Space is
// swallowed (code 0), and Space brings page 0 back: on an "EGA", where the
// blank screen is page 1 and the menu screen untouched, the Space is
// swallowed too; on other types it reaches the caller, which redraws. With
// no key: the clock at (2, 68) while not idle past the limit, else the
// blank screen with "     Press <Space> to restore screen for
// <program_name>:     ". Times are timer readings, counted across midnight.
// With no key the PC is told the next moment anything changes: the clock's
// next second and the idle limit, or the blank line's next step.
void IdleBlanker(Pc& pc, ScreenState& state, TimingState& timing, BlankerState& blanker,
                 int16_t& code, double& last_activity, double& idle_limit,
                 std::string_view program_name);

}  // namespace qel
