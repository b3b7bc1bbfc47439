// How the virtual PC rests while a program waits, in virtual time: until
// the moment the waiting loop says it can next change anything, never with
// a key to act on, never in the work a key starts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scripted_console.h"
#include "screenlib/idle_blanker.h"
#include "screenlib/key_input.h"
#include "screenlib/screen_setup.h"
#include "screenlib/timing.h"
#include "tests/support/rest_moments.h"
#include "tests/support/test_machine.h"

namespace qel {
namespace {

using testing_support::StartsASecond;
using testing_support::TestMachine;
using testing_support::TickAt;

constexpr int64_t kSecond = 1'000'000;

int64_t Now(TestMachine& m) { return EpochMicros(m.clock.Now()); }

// The menu's key wait: a poll and the idle blanker, with the clock on row 2.
struct KeyWait {
  KeyWait() { StartMenuScreen(m.pc, state); }

  // Passes until a key reaches the menu or the virtual time has come.
  int16_t RunUntil(int64_t epoch_micros) {
    while (Now(m) < epoch_micros) {
      PollKey(m.pc, state, event);
      int16_t code = event.code;
      IdleBlanker(m.pc, state, timing, blanker, code, last_activity, idle_limit, "QelMenu");
      if (code != 0) return code;
    }
    return 0;
  }

  TestMachine m;
  ScreenState state;
  TimingState timing;
  BlankerState blanker;
  KeyEvent event;
  double last_activity = 0;
  double idle_limit = 0;
};

TEST(Resting, AKeyWaitRestsUntilTheClocksNextSecondAndTheBlankersDeadline) {
  KeyWait wait;
  const int64_t start = Now(wait.m);
  wait.m.console.WakeAfter(320 * kSecond);
  EXPECT_EQ(wait.RunUntil(start + 320 * kSecond), 0);
  ASSERT_NE(wait.blanker.BlankMark, 0);

  // The deadline: the first tick with more than 300 s behind the first
  // reading; then the blank line's steps, each 5 s after the last.
  std::vector<int64_t> deadlines;
  const int64_t first_tick = TickAt(start);
  int64_t tick = first_tick;
  while (!(ElapsedSeconds(SecondsAtTick(first_tick), SecondsAtTick(tick)) > 300)) ++tick;
  deadlines.push_back(start - start % kMicrosPerDay + MicrosAtTick(tick));
  bool deadline_rested_on = false;
  for (const int64_t end : wait.m.console.rests_asked()) {
    SCOPED_TRACE(end - start);
    if (end == deadlines[0]) deadline_rested_on = true;
    if (end <= deadlines[0]) {
      EXPECT_TRUE(StartsASecond(end) || end == deadlines[0]) << "a rest before the clock changes";
    } else {
      // Blanked: only the line's step changes anything.
      const double since_blank = ElapsedSeconds(wait.blanker.BlankMark, SecondsAtTick(TickAt(end)));
      EXPECT_FALSE(StartsASecond(end) && since_blank < 4.9) << "the blank screen shows no clock";
    }
  }
  EXPECT_TRUE(deadline_rested_on);
}

struct WaitingKeyCase {
  const char* name;
  bool in_bios_buffer;  // else waiting at the terminal
};

TEST(Resting, AKeyInTheBufferOrAtTheTerminalIsNeverRestedOn) {
  const WaitingKeyCase cases[] = {{"in the BIOS buffer", true}, {"at the terminal", false}};
  for (const WaitingKeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    KeyWait wait;
    const int64_t start = Now(wait.m);
    wait.RunUntil(start + 3 * kSecond);  // waiting now
    const size_t rests = wait.m.console.rests_asked().size();
    const int64_t before = Now(wait.m);
    if (c.in_bios_buffer) {
      wait.m.pc.keyboard.Push(*KeyByName("x"));
    } else {
      wait.m.console.Key("x");
    }
    EXPECT_EQ(wait.RunUntil(before + kSecond), 'x');
    EXPECT_EQ(Now(wait.m), before) << "no time passed";
    EXPECT_EQ(wait.m.console.rests_asked().size(), rests) << "no rest asked";
  }
}

TEST(Resting, AKeyTypedDuringARestIsTakenTheMomentItComes) {
  KeyWait wait;
  const int64_t start = Now(wait.m);
  wait.m.console.Key("x", 2 * kSecond + 300'000);
  EXPECT_EQ(wait.RunUntil(start + 10 * kSecond), 'x');
  EXPECT_EQ(Now(wait.m), start + 2 * kSecond + 300'000);
}

TEST(Resting, TheWorkAKeyStartsNeverWaitsForATick) {
  TestMachine m;
  m.console.Key("x");
  BiosKey key;
  ASSERT_TRUE(m.pc.TakeKey(key));
  const int64_t taken = Now(m);
  // A pass reads the timer a few times as it acts on the key and draws.
  for (int read = 0; read < 8; ++read) m.pc.Timer();
  EXPECT_EQ(Now(m), taken);
  EXPECT_TRUE(m.console.rests_asked().empty());

  // A loop that then spins on the timer still rests, and ends.
  const double first = m.pc.Timer();
  while (ElapsedSeconds(first, m.pc.Timer()) < 1.0) {
  }
  EXPECT_FALSE(m.console.rests_asked().empty());
}

TEST(Resting, WaitSecondsRestsUntilItsEnd) {
  TestMachine m;
  TimingState timing;
  WaitSeconds(m.pc, timing, 0.75);
  const int64_t end = Now(m);
  ASSERT_FALSE(m.console.rests_asked().empty());
  for (const int64_t asked : m.console.rests_asked()) EXPECT_EQ(asked, end);
}

}  // namespace
}  // namespace qel
