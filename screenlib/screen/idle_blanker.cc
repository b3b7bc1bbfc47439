#include "screenlib/screen/idle_blanker.h"

#include <string>

#include "screenlib/input/key_input.h"
#include "screenlib/input/mmouse.h"
#include "screenlib/color/output_color.h"
#include "screenlib/input/text_cursor.h"

namespace qel {

namespace {

constexpr double kDefaultIdleLimit = 300;
constexpr double kBlankStepSeconds = 5;
constexpr int16_t kLastBlankRow = 24;
constexpr int kBlankColumn = 10;
constexpr int16_t kClockRow = 2;
constexpr int16_t kClockColumn = 68;
// The last place of a timer reading: the first reading past a limit is
// this much beyond it.
constexpr double kReadingStep = 0.0001;

// A time kept as a mark, where 0 means "none": the day's first tick is kept
// as 86400, the same moment counted from the day before.
double TimeMark(double now) { return now == 0 ? 86400.0 : now; }

void DrawBlankScreen(Pc& pc, BlankerState& blanker, std::string_view program_name, double now) {
  SetTextColors(pc, 7, 0);
  pc.video.Clear();
  if (++blanker.BlankRow > kLastBlankRow) blanker.BlankRow = 1;
  HideCursorAt(pc, blanker.BlankRow, kBlankColumn);
  SetTextColors(pc, 0, 7);
  pc.video.Write("     Press <Space> to restore screen for " + std::string(program_name) +
                 ":     ");
  blanker.BlankMark = TimeMark(now);
}

}  // namespace

void ShowIdleClock(Pc& pc, const ScreenState& state, TimingState& timing, const BlankerState& blanker) {
  int16_t column = kClockColumn;
  ShowClock(pc, state, timing, kClockRow, column, blanker.ClockColor);
}

int16_t IdleBlanker(Pc& pc, ScreenState& state, TimingState& timing, BlankerState& blanker, int16_t code,
                    std::string_view program_name) {
  const double now = pc.Timer();
  if (blanker.IdleLimit == 0) blanker.IdleLimit = kDefaultIdleLimit;
  if (blanker.LastActivity == 0) blanker.LastActivity = TimeMark(now);
  const bool blanked = blanker.BlankMark != 0;

  if (code != 0) {
    if (code == kKeySpace && blanked) {
      pc.video.SetPages(0, 0);
      blanker.LastActivity = TimeMark(now);
      blanker.BlankMark = 0;
      MouseShow(pc, state);
      return state.VideoType == "EGA" ? 0 : code;
    }
    if (blanked) return 0;
    blanker.LastActivity = TimeMark(now);
    return code;
  }

  if (ElapsedSeconds(blanker.LastActivity, now) <= blanker.IdleLimit) {
    ShowIdleClock(pc, state, timing, blanker);
    pc.ExpectChange(blanker.LastActivity, FixedSeconds(blanker.IdleLimit) + kReadingStep);
    return 0;
  }
  MouseHide(pc, state);
  // On an EGA page 0 keeps the menu screen untouched.
  if (state.VideoType == "EGA") pc.video.SetPages(1, 1);
  if (!blanked || ElapsedSeconds(blanker.BlankMark, now) > kBlankStepSeconds) {
    DrawBlankScreen(pc, blanker, program_name, now);
  }
  pc.ExpectChange(blanker.BlankMark, kBlankStepSeconds + kReadingStep);
  return 0;
}

}  // namespace qel
