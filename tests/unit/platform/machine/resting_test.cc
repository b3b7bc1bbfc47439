// How the virtual PC rests while a program waits, in virtual time: never in
// the work a key starts, and a timed wait until its end. (The key waits of
// the menu and the calendar: idle_blanker_test, month_display_test.)

#include <gtest/gtest.h>

#include "platform/machine/scripted_console.h"
#include "screenlib/dates/timing.h"
#include "tests/support/test_machine.h"

namespace qel {
namespace {

using testing_support::TestMachine;

int64_t Now(TestMachine& m) { return EpochMicros(m.clock.Now()); }

// A key's work reads the timer a few times as it acts on the key and draws,
// and may poll the keyboard once on its way (the menu's fast start looks for
// a key typed meanwhile before it draws a sub-menu): it never waits for a
// tick, which would send the screen half drawn and the rest a tick later. A
// loop that then spins on the timer still rests, and ends.
TEST(Resting, TheWorkAKeyStartsNeverWaitsForATick) {
  for (const bool polls_on_the_way : {false, true}) {
    SCOPED_TRACE(polls_on_the_way ? "a poll on the way" : "no poll");
    TestMachine m;
    m.console.Key("x");
    BiosKey key;
    ASSERT_TRUE(m.pc.TakeKey(key));
    const int64_t taken = Now(m);
    if (polls_on_the_way) {
      m.pc.video.Clear();
      EXPECT_FALSE(m.pc.TakeKey(key));
      m.pc.video.Write("menu");
    }
    for (int read = 0; read < 8; ++read) m.pc.Timer();
    EXPECT_EQ(Now(m), taken);
    EXPECT_TRUE(m.console.rests_asked().empty());

    const double first = m.pc.Timer();
    while (ElapsedSeconds(first, m.pc.Timer()) < 1.0) {
    }
    EXPECT_FALSE(m.console.rests_asked().empty());
  }
}

// The key's work ends with the next key wait's rest (its second miss): a
// loop spinning on the timer after it rests at once.
TEST(Resting, AfterTheKeyWaitRestedASpinningLoopRestsAtOnce) {
  TestMachine m;
  m.console.Key("u");
  BiosKey key;
  ASSERT_TRUE(m.pc.TakeKey(key));
  EXPECT_FALSE(m.pc.TakeKey(key));
  EXPECT_FALSE(m.pc.TakeKey(key));
  ASSERT_EQ(m.console.rests_asked().size(), 1u);
  const double first = m.pc.Timer();
  m.pc.Timer();
  m.pc.Timer();
  EXPECT_EQ(m.console.rests_asked().size(), 2u);
  EXPECT_GT(m.pc.Timer(), first);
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
