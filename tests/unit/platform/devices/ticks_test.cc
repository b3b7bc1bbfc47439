/*
 * Checks the arithmetic that turns microseconds since midnight into timer ticks and ticks into the
 * seconds a program reads, then the elapsed time between two such readings and the date text. A
 * table fixes known moments, and a walk over the day's ticks checks that TickOfDay and
 * MicrosAtTick agree at their borders. The tests need no clock object and share no state.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/devices/clock.h"

namespace qel {
namespace {

struct TickCase {
  const char* name;
  int64_t micros_since_midnight;
  int64_t tick;
  double timer;  // TIMER as the programs read it
};

std::ostream& operator<<(std::ostream& out, const TickCase& c) { return out << c.name; }

TEST(TickArithmetic, MomentsGiveTheirTickAndTimer) {
  const TickCase cases[] = {
      {"midnight", 0, 0, 0.0},
      {"one microsecond before tick 1", 54'925, 0, 0.0},
      {"first microsecond of tick 1", 54'926, 1, 0.0549},
      {"tick 3 rounds up to 0.1648", 3 * 54'926, 3, 0.1648},
      {"one second", 1'000'000, 18, 0.9887},
      {"noon", 43'200'000'000, 786'520, 43199.9989},
      {"just before midnight", kMicrosPerDay - 1, kTicksPerDay - 1, 86399.9429},
      {"the last tick runs on to midnight", kMicrosPerDay - 1'000, kTicksPerDay - 1, 86399.9429},
  };
  for (const TickCase& c : cases) {
    SCOPED_TRACE(c);
    EXPECT_EQ(TickOfDay(c.micros_since_midnight), c.tick);
    // The comparison allows only a few units in the last place, so SecondsAtTick has to round to
    // four decimals itself, after scaling: three times 0.0549 would give 0.1647, not 0.1648.
    EXPECT_DOUBLE_EQ(SecondsAtTick(TickOfDay(c.micros_since_midnight)), c.timer);
  }
}

TEST(TickArithmetic, EveryTickBeginsWhereMicrosAtTickSays) {
  // Tick 0 is checked apart below, as the microsecond before it belongs to the previous day.
  for (int64_t tick = 1; tick < kTicksPerDay; ++tick) {
    const int64_t begins = MicrosAtTick(tick);
    ASSERT_EQ(TickOfDay(begins), tick) << "tick " << tick;
    ASSERT_EQ(TickOfDay(begins - 1), tick - 1) << "tick " << tick;
  }
  EXPECT_EQ(MicrosAtTick(0), 0);
  EXPECT_EQ(MicrosAtTick(kTicksPerDay), kMicrosPerDay);
}

TEST(TickArithmetic, ADayHasTheBiosCountOfTicks) {
  EXPECT_EQ(TickOfDay(kMicrosPerDay - 1) + 1, kTicksPerDay);
  EXPECT_NEAR(kTicksPerSecond * 86400.0, static_cast<double>(kTicksPerDay), 0.1);
}

struct ElapsedCase {
  double start;
  double now;
  double elapsed;
};

std::ostream& operator<<(std::ostream& out, const ElapsedCase& c) {
  return out << "from " << c.start << " to " << c.now;
}

// A now below start means midnight has passed, so a day is added: 1.0 - 86399.0 + 86400 = 2.0.
TEST(ElapsedSince, CountsAcrossMidnight) {
  const ElapsedCase cases[] = {
      {100.0, 102.5, 2.5},
      {100.0, 100.0, 0.0},
      {86399.0, 1.0, 2.0},
      {86399.9429, 0.0, 0.0571},
      {86398.5, 86399.9429, 1.4429},
  };
  for (const ElapsedCase& c : cases) {
    SCOPED_TRACE(c);
    EXPECT_NEAR(ElapsedSince(c.start, c.now), c.elapsed, 1e-9);
  }
}

TEST(DateString, IsMonthDayYear) {
  EXPECT_EQ(DateString({2024, 1, 2, 0}), "01-02-2024");
  EXPECT_EQ(DateString({1999, 12, 31, kMicrosPerDay - 1}), "12-31-1999");
}

}  // namespace
}  // namespace qel
