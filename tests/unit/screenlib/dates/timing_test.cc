/*
 * Checks waits, interval pacing and the on-screen clock in virtual time, to the precision of one
 * BIOS tick. A test sets the machine's clock, calls the routine and compares two views of time:
 * Micros gives the exact clock, while TimerNow gives what the program sees, rounded down to a
 * tick. TimingState carries marks from one call to the next, so a test that needs a first call
 * starts with a fresh one. Results come back through those marks, through the counter or column
 * passed by reference, and as text on page 0.
 */
#include "screenlib/dates/timing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/machine/scripted_console.h"
#include "tests/support/test_machine.h"
#include "tests/support/virtual_time.h"

namespace qel {
namespace {

using testing_support::TestMachine;

using test::kSecond;
constexpr int64_t kTickMicros = 54'925;  // one BIOS tick, rounded down

// 60LL makes the whole product 64 bits wide: 10:00:00 is already 36'000'000'000 microseconds, far
// beyond a 32-bit int.
LocalTime At(int hour, int minute, int second, int64_t micros = 0) {
  return {2026, 12, 20, ((hour * 60LL + minute) * 60 + second) * kSecond + micros};
}

// Counts the day in, so that a wait from 23:59:59 into the next day still gives a positive
// difference. The day is that of the month, so two readings can be compared only within one month.
int64_t Micros(TestMachine& m) {
  const LocalTime t = m.clock.Now();
  return t.day * 86'400 * kSecond + t.micros_since_midnight;
}

// The timer as the program would read it now, without resting.
double TimerNow(TestMachine& m) {
  // Going through the tick number rounds down to the start of the current tick, which is why a
  // mark taken in the same tick can be compared with EXPECT_EQ although both are doubles.
  return SecondsAtTick(TickOfDay(m.clock.Now().micros_since_midnight));
}

struct WaitCase {
  const char* name;
  LocalTime start;
  double duration;
};

TEST(WaitSeconds, LastsTheDurationToTheTickAlsoAcrossMidnight) {
  // The starts lie at different points within a tick. The last one is 10 ms before midnight,
  // inside the day's final tick, so the wait begins at a timer value of about 86'399.945 and ends
  // at one near 2.
  const WaitCase cases[] = {
      {"flash showing", At(10, 0, 0), 0.75},
      {"flash dark", At(10, 0, 0, 20'000), 0.1},
      {"menu pause", At(13, 30, 5, 500'000), 0.2},
      {"through midnight", At(23, 59, 59, 800'000), 0.75},
      {"from the day's last tick", At(23, 59, 59, 990'000), 2.0},
  };
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestMachine m(Adapter::kEga, c.start);
    TimingState timing;
    const int64_t before = Micros(m);
    WaitSeconds(m.pc, timing, c.duration);
    const double waited = static_cast<double>(Micros(m) - before) / kSecond;
    // The timer moves only in ticks, so the start read from it can lie up to a tick before the
    // call. In exact time 0.75 s may therefore last only about 0.695 s.
    EXPECT_GE(waited, c.duration - kTickMicros / 1e6);
    EXPECT_LT(waited, c.duration + 2 * kTickMicros / 1e6);
    // It ends at the first tick that has the duration behind it.
    EXPECT_GE(ElapsedSeconds(timing.WaitStart, TimerNow(m)), c.duration);
    // The tick before must still fall short of the duration, which together with the check above
    // pins the end to a single tick. Adding kTicksPerDay before the modulo makes the day's last
    // tick the predecessor of tick 0, instead of -1.
    const int64_t tick = TickOfDay(m.clock.Now().micros_since_midnight);
    const double one_tick_earlier = SecondsAtTick((tick + kTicksPerDay - 1) % kTicksPerDay);
    EXPECT_LT(ElapsedSeconds(timing.WaitStart, one_tick_earlier), c.duration);
  }
}

TEST(WaitSeconds, AKeyTypedMeanwhileWaitsInTheBufferAndTheWaitGoesOn) {
  TestMachine m;
  TimingState timing;
  // Falls due 0.3 s into the wait of 0.75 s. A wait that ended on a key would miss the lower bound
  // below, and one that consumed keys would leave Take nothing.
  m.console.Key("q", 300'000);
  const int64_t before = Micros(m);
  WaitSeconds(m.pc, timing, 0.75);
  EXPECT_GE(Micros(m) - before, 750'000 - kTickMicros);
  EXPECT_LT(Micros(m) - before, 750'000 + 2 * kTickMicros);
  BiosKey key;
  ASSERT_TRUE(m.pc.keyboard.Take(key));
  EXPECT_EQ(key.ascii, 'q');
}

TEST(WaitSeconds, NoLengthReturnsAtOnce) {
  // NaN compares false with every number, so a loop that runs until the elapsed time reaches the
  // duration would not end on it.
  for (const double duration : {0.0, -3.0, std::nan("")}) {
    SCOPED_TRACE(duration);
    TestMachine m;
    TimingState timing;
    const int64_t before = Micros(m);
    WaitSeconds(m.pc, timing, duration);
    EXPECT_LT(Micros(m) - before, kTickMicros * 2);
  }
}

TEST(Pace, FirstCallReturnsAtOnceThenEachEndsAnIntervalAfterThePrevious) {
  TestMachine m;
  TimingState timing;
  int16_t counter = 0;
  const int64_t start = Micros(m);
  Pace(m.pc, timing, 80, 0.1, counter);
  EXPECT_LT(Micros(m) - start, kTickMicros);
  EXPECT_EQ(counter, 0);
  EXPECT_EQ(timing.PaceMark, TimerNow(m));

  // Work between the calls counts towards the interval.
  m.clock.Advance(60'000);
  // Copied first, because Pace overwrites PaceMark with the tick it returns in. The 60 ms of work
  // leave about 40 ms of the interval to wait.
  const double mark = timing.PaceMark;
  Pace(m.pc, timing, 80, 0.1, counter);
  EXPECT_GE(ElapsedSeconds(mark, timing.PaceMark), 0.1);
  // 0.056 is one tick of 0.0549 s, rounded up: the end can only be noticed at a tick, so the
  // interval may overshoot by less than one.
  EXPECT_LT(ElapsedSeconds(mark, timing.PaceMark), 0.1 + 0.056);
  EXPECT_LT(counter, 0);  // minus the polls spent waiting
  EXPECT_EQ(timing.PaceMark, TimerNow(m));
}

TEST(Pace, CountsPollsDownToMinus999) {
  TestMachine m;
  TimingState timing;
  int16_t counter = 0;
  Pace(m.pc, timing, 80, 0.1, counter);
  Pace(m.pc, timing, 80, 120.0, counter);  // about 2185 polls of the timer
  // One count per poll would end near -2185, so -999 is the floor and no longer the number of
  // polls.
  EXPECT_EQ(counter, -999);
}

TEST(Pace, AcrossMidnightWaitsTheIntervalOnly) {
  // Starts 50 ms before midnight, so the interval of 0.1 s ends when the timer has gone back to
  // nearly 0. A plain difference of the two readings would be about -86'400 there, not 0.1.
  TestMachine m(Adapter::kEga, At(23, 59, 59, 950'000));
  TimingState timing;
  int16_t counter = 0;
  Pace(m.pc, timing, 80, 0.1, counter);
  const int64_t before = Micros(m);
  Pace(m.pc, timing, 80, 0.1, counter);
  EXPECT_LT(Micros(m) - before, 100'000 + 2 * kTickMicros);
  EXPECT_GE(ElapsedSince(86'399.0, timing.PaceMark), 0.1);
}

// The expected place depends on the width: 80 and 0 use row 25 from column 70, and 40 uses row 24
// from column 32.
struct PaceShowCase {
  int16_t width;
  double interval;
  int row;
  int col;
  const char* shown;
};

std::ostream& operator<<(std::ostream& out, const PaceShowCase& c) {
  return out << "width " << c.width << " interval " << c.interval;
}

TEST(Pace, CounterAboveZeroShowsTheIntervalAndPutsTheCursorBack) {
  // The number has six characters between the brackets, three of them decimals, so 0.02 is padded
  // with one blank. 123.5 needs seven and is written in full with a % in front.
  const PaceShowCase cases[] = {
      {80, 0.02, 25, 70, "[ 0.020]"},    {80, 0.1, 25, 70, "[ 0.100]"},
      {0, 12.5, 25, 70, "[12.500]"},     {40, 0.1, 24, 32, "[ 0.100]"},
      {80, 123.5, 25, 70, "[%123.500]"},
  };
  for (const PaceShowCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    TestMachine m;
    // Fresh for each case, so Pace is on its first call and returns at once; even the interval of
    // 123.5 s costs no wait.
    TimingState timing;
    m.pc.video.SetCursor(7, 9);
    // This call uses up the count of 1 and leaves 0, at which a further call shows nothing.
    int16_t counter = 1;
    Pace(m.pc, timing, c.width, c.interval, counter);
    EXPECT_EQ(PageText(m.pc.video, 0, c.row, c.col, static_cast<int>(std::string(c.shown).size())),
              c.shown);
    EXPECT_EQ(m.pc.video.cursor_row(), 7);
    EXPECT_EQ(m.pc.video.cursor_col(), 9);
    EXPECT_EQ(counter, 0);
  }
}

TEST(Pace, CounterOfZeroOrBelowShowsNothing) {
  for (const int16_t start : {int16_t{0}, int16_t{-5}}) {
    TestMachine m;
    TimingState timing;
    int16_t counter = start;
    Pace(m.pc, timing, 80, 0.1, counter);
    EXPECT_EQ(PageRow(m.pc.video, 0, 25), std::string(80, ' '));
  }
}

// The mark is the second after the one shown, counted from midnight: 09:05:07 is 32'707, so the
// mark is 32'708. It does not wrap, so 23:59:59 gives 86'400. A column of 0 selects column 61,
// which is written back to the caller's variable; the other columns come back unchanged.
struct ClockCase {
  LocalTime now;
  int16_t column;
  int16_t written_back;
  const char* shown;
  double mark;
};

TEST(ShowClock, WritesTheTimeOfDayAtItsPlaceAndMarksTheNextSecond) {
  const ClockCase cases[] = {
      {At(10, 0, 0, 100'000), 0, 61, "10:00:00", 36'001},
      // The tick in which 10:00:00 falls began just before it.
      {At(10, 0, 0), 68, 68, "09:59:59", 36'000},
      {At(9, 5, 7, 400'000), 68, 68, "09:05:07", 32'708},
      {At(0, 0, 0), 68, 68, "00:00:00", 1},
      {At(23, 59, 59, 999'999), 64, 64, "23:59:59", 86'400},
  };
  for (const ClockCase& c : cases) {
    SCOPED_TRACE(c.shown);
    TestMachine m(Adapter::kEga, c.now);
    ScreenState state;
    TimingState timing;
    // Hidden beforehand, so that the visible cursor at the end is the work of ShowClock and not
    // the starting state.
    m.pc.video.SetCursorVisible(false);
    m.pc.video.SetCursor(12, 30);
    int16_t column = c.column;
    ShowClock(m.pc, state, timing, 2, column, Color::kHighlight);
    EXPECT_EQ(column, c.written_back);
    EXPECT_EQ(PageText(m.pc.video, 0, 2, c.written_back, 8), c.shown);
    EXPECT_EQ(PageAttr(m.pc.video, 0, 2, c.written_back), 0x1E);  // entry 7: yellow on blue
    EXPECT_EQ(timing.ClockMark, c.mark);
    EXPECT_EQ(m.pc.video.cursor_row(), 12);
    EXPECT_EQ(m.pc.video.cursor_col(), 30);
    EXPECT_TRUE(m.pc.video.cursor_visible());
    EXPECT_EQ(m.pc.video.cursor_start_line(), 5);
    EXPECT_EQ(m.pc.video.cursor_end_line(), 7);
  }
}

TEST(ShowClock, RewritesOnEveryCallSoARedrawnRowGetsItBackAtOnce) {
  TestMachine m;
  m.clock.Advance(500'000);  // into the hour's first tick, which begins before 10:00:00
  ScreenState state;
  TimingState timing;
  int16_t column = 68;
  ShowClock(m.pc, state, timing, 2, column, Color::kHighlight);
  m.pc.video.SetCursor(2, 68);
  m.pc.video.Write("        ");
  // The clock has not been advanced since the first call, so ClockMark is still ahead; a routine
  // that waited for it would leave the row blank.
  ShowClock(m.pc, state, timing, 2, column, Color::kHighlight);
  EXPECT_EQ(PageText(m.pc.video, 0, 2, 68, 8), "10:00:00");
}

}  // namespace
}  // namespace qel
