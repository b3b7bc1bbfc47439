#pragma once
// Waiting on the time of day: timed pauses, the pacing of window
// animations and the clock shown on screen. Times are TIMER readings,
// seconds since midnight at the BIOS tick, as fixed-point numbers of four
// decimals; a wait that runs through midnight goes on counting across it.

#include <cstdint>
#include <string>

#include "platform/machine/pc.h"
#include "screenlib/screen/screen_values.h"

namespace qel {

// The marks the timing operations keep between calls; all start at 0.
struct TimingState {
  double WaitStart = 0;  // where the running WaitSeconds began
  double PaceMark = 0;   // the timer when the previous Pace ended
  double ClockMark = 0;  // whole seconds of the timer + 1 when the clock was last written
};

// The time of day as HH:MM:SS on the 24-hour clock.
std::string ClockText(double seconds_since_midnight);

// Seconds rounded to the four decimals the programs kept.
double FixedSeconds(double seconds);
// Seconds from one timer reading to a later one, across midnight, in four
// decimals.
double ElapsedSeconds(double start, double now);

// Returns once the duration has passed. A duration of no length (or not a
// number) returns at once; one of a day or more is taken as just under a
// day, the longest the timer can measure.
void WaitSeconds(Pc& pc, TimingState& timing, double duration);

// Returns once the interval has passed since the previous Pace ended (the
// mark starts at 0, so the first call returns at once). A counter above 0
// on entry first shows the interval as "[##.###]" at (25, 70), or (24, 32)
// when width is 40, in the colour in force, the cursor put back. The
// counter ends as minus the polls of the timer spent waiting, at least -999.
void Pace(Pc& pc, TimingState& timing, int16_t width, double interval, int16_t& counter);

// Writes the time of day as HH:MM:SS (24-hour clock) at (row, column) in
// the colour entry, the cursor hidden meanwhile and then put back, shown as
// the typing block. Column 0 becomes 61 (written back). Writes on every
// call; ClockMark tells a caller when the shown second is over, and the PC
// is told that the clock changes nothing before then.
void ShowClock(Pc& pc, const ScreenState& state, TimingState& timing, int16_t row, int16_t& column,
               Color color_entry);

}  // namespace qel
