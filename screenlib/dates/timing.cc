#include "screenlib/dates/timing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/runtime/whole_numbers.h"
#include "screenlib/color/color_select.h"
#include "screenlib/input/text_cursor.h"

namespace qel {

namespace {

constexpr double kSecondsPerDay = 86400.0;
// The timer cannot measure a day: a longer wait would never end.
constexpr double kLongestWait = kSecondsPerDay - 0.0001;
constexpr int16_t kPaceCounterFloor = -999;
constexpr int16_t kDefaultClockColumn = 61;

// PRINT USING "[##.###]": two integer places, three decimals; a value too
// wide for the field is printed whole after a "%".
std::string PaceText(double interval) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%6.3f", interval);
  const std::string field = digits;
  return "[" + (field.size() > 6 ? "%" + field : field) + "]";
}

}  // namespace

std::string ClockText(double timer) {
  const int seconds = static_cast<int>(FloorOf(timer));
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600 % 24, seconds / 60 % 60,
                seconds % 60);
  return text;
}

double FixedSeconds(double seconds) { return RoundHalfAway(seconds * 10000.0) / 10000.0; }

double ElapsedSeconds(double start, double now) { return FixedSeconds(ElapsedSince(start, now)); }

void WaitSeconds(Pc& pc, TimingState& timing, double duration) {
  const double wait = FixedSeconds(std::min(duration, kLongestWait));
  timing.WaitStart = pc.Timer();
  for (;;) {
    pc.ExpectChange(timing.WaitStart, wait);
    if (!(ElapsedSeconds(timing.WaitStart, pc.Timer()) < wait)) return;
  }
}

void Pace(Pc& pc, TimingState& timing, int16_t width, double interval, int16_t& counter) {
  if (counter > 0) {
    const CursorPlace back = CursorNow(pc);
    if (width == 40) {
      pc.video.SetCursor(24, 32);
    } else {
      pc.video.SetCursor(25, 70);
    }
    pc.video.Write(PaceText(interval));
    pc.video.SetCursor(back.row, back.col);
  }
  counter = 0;
  const double wait = FixedSeconds(std::min(interval, kLongestWait));
  double now = pc.Timer();
  while (ElapsedSeconds(timing.PaceMark, now) < wait) {
    if (counter > kPaceCounterFloor) --counter;
    now = pc.Timer();
  }
  // The reading that ended the wait is the mark: a second one would rest a
  // further tick.
  timing.PaceMark = now;
}

void ShowClock(Pc& pc, const ScreenState& state, TimingState& timing, int16_t row, int16_t& column,
               Color color_entry) {
  if (column == 0) column = kDefaultClockColumn;
  const CursorPlace back = CursorNow(pc);
  const double now = pc.Timer();
  HideCursorAt(pc, row, column);
  SelectColor(pc, state, color_entry);
  pc.video.Write(ClockText(now));
  ShowTypingCursorAt(pc, back.row, back.col);
  timing.ClockMark = FloorOf(now) + 1;
  pc.ExpectChange(timing.ClockMark - 1, 1);
}

}  // namespace qel
