#pragma once
// The key wait of every screen: polls until a key or a click, with what the
// screen does between polls given as options.

#include <cstdint>
#include <functional>

#include "platform/machine/pc.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/dates/timing.h"
#include "screenlib/input/key_input.h"
#include "screenlib/screen/screen_values.h"

namespace qel {

enum class KeyRead {
  kNext,  // PollKey: every key typed ahead in turn
  kLast,  // LastKey: only the last of the keys typed ahead
};

enum class ClockRefresh {
  kNone,
  kEveryPoll,   // rewritten after every poll that read nothing
  kEachSecond,  // rewritten once the shown second is over
};

enum class KeyUntil {
  kKey,      // polls until a key or a click
  kOnePoll,  // one poll, whatever it reads: the screen does its own work between polls
};

struct KeyWait {
  KeyRead read = KeyRead::kNext;
  KeyUntil until = KeyUntil::kKey;
  bool pointer = false;  // the mouse pointer shown while waiting, hidden after
  ClockRefresh clock = ClockRefresh::kNone;
  int16_t clock_row = 0;
  int16_t clock_column = 0;
  Color clock_entry = Color::kHighlight;
  // Run after every poll with what it read (code 0: nothing yet), before
  // the wait ends or the clock is shown: the idle blanker, a hook, or a
  // change of the key; a code set to 0 waits on.
  std::function<void(KeyEvent&)> after_poll;
};

// Polls into key until its code is not 0 (or once, KeyUntil::kOnePoll).
// With KeyRead::kNext the key is read over what it held (PollKey keeps
// some of it for control keys).
void WaitKey(Pc& pc, ScreenState& state, TimingState& timing, const KeyWait& wait, KeyEvent& key);
// The same for a wait that shows no clock (wait.clock is kNone), as the
// prompts' waits, which keep no timing.
void WaitKey(Pc& pc, ScreenState& state, const KeyWait& wait, KeyEvent& key);

}  // namespace qel
