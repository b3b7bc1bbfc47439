/*
 * Drives a TimerReader against a virtual clock to check when a read returns at once and when it
 * first rests until the next tick. Read takes the tick from the clock, and a third read of the
 * same tick calls the rest function with the microseconds left in it. The rest moves the same
 * clock on, so polling loops end without real waiting and the tests can check exact times.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/devices/clock.h"
#include "tests/support/virtual_time.h"

namespace qel {
namespace {

using test::kSecond;

// A rest that lets the whole time asked for pass, as when no key comes.
struct RecordingRest {
  VirtualClock& clock;
  std::vector<int64_t> asked;
  void operator()(int64_t max_micros) {
    asked.push_back(max_micros);
    clock.Sleep(max_micros);
  }
};

TEST(TimerReader, AThirdReadOfTheSameTickRestsToTheNextTick) {
  const int64_t start = 12 * 3600 * kSecond + 10'000;
  VirtualClock clock({2024, 3, 1, start});
  RecordingRest rest{clock, {}};
  // The lambda holds rest by reference, so the calls land in the very log the test inspects
  // afterwards.
  TimerReader timer(clock, [&rest](int64_t max_micros) { rest(max_micros); });
  const int64_t tick = TickOfDay(start);

  // A loop's pass may read the timer twice without waiting on it.
  EXPECT_DOUBLE_EQ(timer.Read(), SecondsAtTick(tick));
  EXPECT_DOUBLE_EQ(timer.Read(), SecondsAtTick(tick));
  EXPECT_TRUE(rest.asked.empty());

  EXPECT_DOUBLE_EQ(timer.Read(), SecondsAtTick(tick + 1));
  ASSERT_EQ(rest.asked.size(), 1u);
  // Noon begins a tick exactly and start lies 10'000 microseconds into it, so 44'926 of the tick's
  // 54'926 remain.
  EXPECT_EQ(rest.asked[0], MicrosAtTick(tick + 1) - start);
  EXPECT_EQ(clock.Now().micros_since_midnight, MicrosAtTick(tick + 1));
}

TEST(TimerReader, APollingLoopWakesOncePerTick) {
  const int64_t start = 8 * 3600 * kSecond;
  VirtualClock clock({2024, 3, 1, start});
  RecordingRest rest{clock, {}};
  TimerReader timer(clock, [&rest](int64_t max_micros) { rest(max_micros); });
  const double first = timer.Read();
  while (ElapsedSince(first, timer.Read()) < 10.0) {
  }
  const int64_t end = clock.Now().micros_since_midnight;
  const double wakes_per_second = static_cast<double>(rest.asked.size()) * kSecond / static_cast<double>(end - start);
  EXPECT_EQ(static_cast<int64_t>(rest.asked.size()), TickOfDay(end) - TickOfDay(start));
  // The loop ends after 183 ticks, as 182 give only about 9.996 seconds. The start lies two thirds
  // into its tick, so 183 rests fall within about 10.015 seconds, or 18.27 a second against 18.21;
  // hence the tolerance.
  EXPECT_NEAR(wakes_per_second, kTicksPerSecond, 0.1);
  for (int64_t asked : rest.asked) {
    EXPECT_GT(asked, 0);
    EXPECT_LE(asked, MicrosAtTick(1));
  }
}

TEST(TimerReader, ARestCutShortByAKeyReadsTheSameTickAgain) {
  VirtualClock clock({2024, 3, 1, 5 * kSecond});
  int rests = 0;
  // This rest leaves the clock where it is. Read must rest once and return the unchanged tick;
  // waiting in a loop for the tick to change would hang here.
  TimerReader timer(clock, [&rests](int64_t) { ++rests; });
  const double first = timer.Read();
  EXPECT_DOUBLE_EQ(timer.Read(), first);
  EXPECT_DOUBLE_EQ(timer.Read(), first);
  EXPECT_EQ(rests, 1);
}

TEST(TimerReader, TheLastTickOfTheDayRestsToMidnight) {
  VirtualClock clock({2024, 12, 31, kMicrosPerDay - 20'000});
  RecordingRest rest{clock, {}};
  TimerReader timer(clock, [&rest](int64_t max_micros) { rest(max_micros); });
  EXPECT_DOUBLE_EQ(timer.Read(), SecondsAtTick(kTicksPerDay - 1));
  EXPECT_DOUBLE_EQ(timer.Read(), SecondsAtTick(kTicksPerDay - 1));
  EXPECT_DOUBLE_EQ(timer.Read(), 0.0);
  ASSERT_EQ(rest.asked.size(), 1u);
  EXPECT_EQ(rest.asked[0], 20'000);
  EXPECT_EQ(clock.Now().year, 2025);
  EXPECT_EQ(clock.Now().micros_since_midnight, 0);
}

TEST(TimerReader, RestsOnTheClockByDefault) {
  const int64_t start = 7 * kSecond + 3;
  VirtualClock clock({2024, 3, 1, start});
  TimerReader timer(clock);
  timer.Read();
  timer.Read();
  timer.Read();
  EXPECT_EQ(clock.Now().micros_since_midnight, MicrosAtTick(TickOfDay(start) + 1));
}

// The launcher's closing pause: wait until more than 2.0 seconds have passed
// since the tick of the first reading began.
TEST(TimerReader, ATwoSecondPauseAcrossMidnightLastsTwoSeconds) {
  const int64_t start = kMicrosPerDay - kSecond;
  VirtualClock clock({2024, 12, 31, start});
  TimerReader timer(clock);
  const double first = timer.Read();
  while (ElapsedSince(first, timer.Read()) <= 2.0) {
  }
  const LocalTime end = clock.Now();
  ASSERT_EQ(end.year, 2025);
  // Measured from the beginning of the first tick, because that is the moment the first reading
  // stands for. The year check above makes adding exactly one day right.
  const int64_t paused = kMicrosPerDay + end.micros_since_midnight - MicrosAtTick(TickOfDay(start));
  EXPECT_GT(paused, 2 * kSecond);
  EXPECT_LE(paused, 2 * kSecond + MicrosAtTick(1));
}

}  // namespace
}  // namespace qel
