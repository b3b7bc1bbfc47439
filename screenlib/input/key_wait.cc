#include "screenlib/input/key_wait.h"

#include "screenlib/input/mmouse.h"

namespace qel {

namespace {

void ShowClockBetweenPolls(Pc& pc, const ScreenState& state, TimingState& timing, const KeyWait& wait) {
  int16_t column = wait.clock_column;
  switch (wait.clock) {
    case ClockRefresh::kNone:
      return;
    case ClockRefresh::kEveryPoll:
      ShowClock(pc, state, timing, wait.clock_row, column, wait.clock_entry);
      return;
    case ClockRefresh::kEachSecond: {
      // Nothing changes before the shown second is over, also after a key.
      pc.ExpectChange(timing.ClockMark - 1, 1);
      const double now = pc.Timer();
      if (now >= timing.ClockMark || now < timing.ClockMark - 1) {
        ShowClock(pc, state, timing, wait.clock_row, column, wait.clock_entry);
      }
      return;
    }
  }
}

template <class BetweenPolls>
void PollUntilKey(Pc& pc, ScreenState& state, const KeyWait& wait, KeyEvent& key, BetweenPolls between_polls) {
  if (wait.pointer) MouseShow(pc, state);
  for (;;) {
    if (wait.read == KeyRead::kLast) {
      key = LastKey(pc, state);
    } else {
      PollKey(pc, state, key);
    }
    if (wait.after_poll) wait.after_poll(key);
    if (key.code != 0 || wait.until == KeyUntil::kOnePoll) break;
    between_polls();
  }
  if (wait.pointer) MouseHide(pc, state);
}

}  // namespace

void WaitKey(Pc& pc, ScreenState& state, TimingState& timing, const KeyWait& wait, KeyEvent& key) {
  PollUntilKey(pc, state, wait, key, [&] { ShowClockBetweenPolls(pc, state, timing, wait); });
}

void WaitKey(Pc& pc, ScreenState& state, const KeyWait& wait, KeyEvent& key) {
  PollUntilKey(pc, state, wait, key, [] {});
}

}  // namespace qel
