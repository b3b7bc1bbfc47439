#include "screenlib/screen/idle_blanker.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/machine/scripted_console.h"
#include "screenlib/input/key_input.h"
#include "screenlib/screen/screen_setup.h"
#include "tests/support/rest_moments.h"
#include "tests/support/test_machine.h"
#include "tests/support/virtual_time.h"

namespace qel {
namespace {

using testing_support::StartsASecond;
using testing_support::TestMachine;
using testing_support::TickAt;

using test::kSecond;
constexpr char kBlankLine[] = "     Press <Space> to restore screen for QelMenu:     ";
constexpr int kBlankLineLength = sizeof kBlankLine - 1;

// The menu's key loop as far as the blanker is concerned: poll, blanker,
// and what reaches the menu.
struct MenuLoop {
  explicit MenuLoop(Adapter adapter, bool mouse = false,
                    LocalTime start = {2026, 12, 20, 10LL * 3600 * kSecond})
      : m(adapter, start) {
    m.pc.mouse.set_installed(mouse);
    StartMenuScreen(m.pc, state);
    m.pc.video.SetCursor(5, 20);
    m.pc.video.Write("the menu screen");
  }

  // Runs passes until the given virtual time from the start of the run. A
  // rest ends at the first tick from then on, where a loop polling every
  // tick would look, so the screen is the one of that moment.
  void RunUntil(int64_t micros) {
    const int64_t now = m.clock.Now().micros_since_midnight;
    const int64_t target = now + micros - Elapsed();
    const int64_t day = target / kMicrosPerDay * kMicrosPerDay;
    int64_t tick = TickOfDay(target - day);
    if (MicrosAtTick(tick) < target - day) ++tick;
    m.console.WakeAfter(day + MicrosAtTick(tick) - now);
    while (Elapsed() < micros) Pass();
  }
  void Pass() {
    PollKey(m.pc, state, event);
    const int16_t code = IdleBlanker(m.pc, state, timing, blanker, event.code, "QelMenu");
    if (code != 0) delivered.push_back(code);
    if (rows_seen.empty() || rows_seen.back() != blanker.BlankRow) {
      rows_seen.push_back(blanker.BlankRow);
      row_times.push_back(Elapsed());
    }
  }
  int64_t Elapsed() {
    const LocalTime t = m.clock.Now();
    return (t.day - started.day) * 86'400 * kSecond + t.micros_since_midnight -
           started.micros_since_midnight;
  }
  int64_t Now() { return EpochMicros(m.clock.Now()); }
  bool Shows(int page, int row) {
    return PageText(m.pc.video, page, row, 10, kBlankLineLength) == kBlankLine;
  }

  TestMachine m;
  LocalTime started = m.clock.Now();
  ScreenState state;
  TimingState timing;
  BlankerState blanker;
  KeyEvent event;
  std::vector<int16_t> delivered;
  std::vector<int16_t> rows_seen;
  std::vector<int64_t> row_times;
};

TEST(IdleBlanker, DefaultsTheLimitAndTheActivityAndShowsTheClock) {
  MenuLoop loop(Adapter::kEga);
  loop.m.clock.Advance(500'000);  // into the hour's first tick, which begins before 10:00:00
  loop.Pass();
  EXPECT_EQ(loop.blanker.IdleLimit, 300);
  EXPECT_NEAR(loop.blanker.LastActivity, 36'000.5, 0.06);
  EXPECT_EQ(PageText(loop.m.pc.video, 0, 2, 68, 8), "10:00:00");
  EXPECT_EQ(loop.blanker.BlankMark, 0);
}

TEST(IdleBlanker, BlanksAfterThreeHundredSecondsWithoutKeys) {
  MenuLoop loop(Adapter::kEga);
  loop.RunUntil(299 * kSecond);
  EXPECT_EQ(loop.blanker.BlankMark, 0);
  EXPECT_EQ(loop.m.pc.video.shown_page(), 0);
  EXPECT_EQ(PageText(loop.m.pc.video, 0, 2, 68, 8), "10:04:59");
  loop.RunUntil(301 * kSecond);
  EXPECT_NE(loop.blanker.BlankMark, 0);
  // On an EGA the blank screen is page 1; page 0 keeps the menu.
  EXPECT_EQ(loop.m.pc.video.shown_page(), 1);
  EXPECT_EQ(loop.m.pc.video.output_page(), 1);
  EXPECT_TRUE(loop.Shows(1, 1));
  EXPECT_EQ(PageAttr(loop.m.pc.video, 1, 1, 10), 0x70);  // black on white
  EXPECT_EQ(PageAttr(loop.m.pc.video, 1, 2, 10), 0x07);
  EXPECT_EQ(PageText(loop.m.pc.video, 0, 5, 20, 15), "the menu screen");
  EXPECT_FALSE(loop.m.pc.video.cursor_visible());
  ASSERT_GE(loop.row_times.size(), 2u);
  // The limit counts from the timer's first reading, which may be up to a
  // tick before the loop's start.
  EXPECT_GT(loop.row_times[1], 300 * kSecond - 55'000);
}

TEST(IdleBlanker, TheLineStepsDownARowEveryFiveSecondsAndWrapsAfterRow24) {
  MenuLoop loop(Adapter::kCga);
  loop.RunUntil(300 * kSecond + 27 * 5 * kSecond);
  std::vector<int16_t> expected = {0};
  for (int row = 1; row <= 24; ++row) expected.push_back(static_cast<int16_t>(row));
  for (int row = 1; row <= 3; ++row) expected.push_back(static_cast<int16_t>(row));
  ASSERT_GE(loop.rows_seen.size(), expected.size());
  loop.rows_seen.resize(expected.size());
  EXPECT_EQ(loop.rows_seen, expected);
  for (size_t i = 2; i < loop.row_times.size(); ++i) {
    const int64_t step = loop.row_times[i] - loop.row_times[i - 1];
    EXPECT_GT(step, 5 * kSecond) << "step " << i;
    EXPECT_LT(step, 5 * kSecond + 110'000) << "step " << i;
  }
  // The CGA draws the blank screen on page 0, the only line on it.
  EXPECT_EQ(loop.m.pc.video.shown_page(), 0);
  EXPECT_TRUE(loop.Shows(0, loop.blanker.BlankRow));
  EXPECT_EQ(PageText(loop.m.pc.video, 0, 5, 20, 15), std::string(15, ' '));
}

struct RestoreCase {
  Adapter adapter;
  std::vector<int16_t> delivered;  // what reached the menu
  bool menu_kept;                  // page 0 still holds the menu screen
};

void PrintTo(const RestoreCase& c, std::ostream* os) {
  *os << AdapterName(c.adapter);
}

TEST(IdleBlanker, KeysAreSwallowedWhileBlankedAndSpaceRestores) {
  const RestoreCase cases[] = {
      {Adapter::kEga, {}, true},
      {Adapter::kCga, {32}, false},
      {Adapter::kMono, {32}, false},
  };
  for (const RestoreCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    MenuLoop loop(c.adapter, true);
    loop.m.console.Key("a", 320 * kSecond);
    loop.m.console.Key("Enter", 321 * kSecond);
    loop.m.console.Click(3, 3, kMouseLeft, 322 * kSecond);
    loop.m.console.Key("Space", 330 * kSecond);
    loop.m.console.Key("b", 331 * kSecond);
    loop.RunUntil(325 * kSecond);
    EXPECT_TRUE(loop.delivered.empty());
    EXPECT_NE(loop.blanker.BlankMark, 0);
    EXPECT_FALSE(loop.m.pc.mouse.pointer_shown());
    loop.RunUntil(330 * kSecond + 100'000);
    EXPECT_EQ(loop.delivered, c.delivered);
    EXPECT_EQ(loop.blanker.BlankMark, 0);
    EXPECT_EQ(loop.m.pc.video.shown_page(), 0);
    EXPECT_EQ(loop.m.pc.video.output_page(), 0);
    EXPECT_TRUE(loop.m.pc.mouse.pointer_shown());
    EXPECT_EQ(PageText(loop.m.pc.video, 0, 5, 20, 15) == "the menu screen", c.menu_kept);
    EXPECT_NEAR(loop.blanker.LastActivity, 36'330, 0.2);
    // Keys reach the menu again, and the clock runs on page 0.
    loop.RunUntil(332 * kSecond);
    EXPECT_EQ(loop.delivered.back(), 'b');
    EXPECT_EQ(PageText(loop.m.pc.video, 0, 2, 68, 8), "10:05:32");
  }
}

TEST(IdleBlanker, AKeyPutsTheBlankingOff) {
  MenuLoop loop(Adapter::kEga);
  loop.m.console.Key("x", 250 * kSecond);
  loop.RunUntil(500 * kSecond);
  EXPECT_EQ(loop.blanker.BlankMark, 0);
  loop.RunUntil(551 * kSecond);
  EXPECT_NE(loop.blanker.BlankMark, 0);
}

TEST(IdleBlanker, IdleTimeIsCountedAcrossMidnight) {
  MenuLoop loop(Adapter::kEga, false, {2026, 12, 20, (23LL * 3600 + 59 * 60) * kSecond});
  loop.RunUntil(61 * kSecond);  // a minute after the last key, the next day
  EXPECT_EQ(loop.blanker.BlankMark, 0);
  EXPECT_EQ(PageText(loop.m.pc.video, 0, 2, 68, 8), "00:00:01");
  loop.RunUntil(301 * kSecond);
  EXPECT_NE(loop.blanker.BlankMark, 0);
}

TEST(IdleBlanker, ABlankScreenDrawnAtTheDaysFirstTickStillCountsAsBlanked) {
  MenuLoop loop(Adapter::kEga, false, {2026, 12, 21, 0});
  loop.blanker.LastActivity = 86'000;  // 400 s ago, yesterday
  loop.blanker.IdleLimit = 300;
  // No key, straight away, still in tick 0.
  IdleBlanker(loop.m.pc, loop.state, loop.timing, loop.blanker, 0, "QelMenu");
  EXPECT_TRUE(loop.Shows(1, 1));
  EXPECT_NE(loop.blanker.BlankMark, 0);
  EXPECT_EQ(loop.m.pc.video.shown_page(), 1);
  EXPECT_EQ(IdleBlanker(loop.m.pc, loop.state, loop.timing, loop.blanker, kKeySpace, "QelMenu"), 0);
  EXPECT_EQ(loop.m.pc.video.shown_page(), 0);
}

TEST(IdleBlanker, ClockUsesTheMenusClockColour) {
  MenuLoop loop(Adapter::kEga);
  loop.blanker.ClockColor = Color::kError;
  loop.Pass();
  EXPECT_EQ(PageAttr(loop.m.pc.video, 0, 2, 68), 0x4E);  // entry 5: yellow on red
}


// How the PC rests while the loop waits for a key.

TEST(IdleBlanker, AWaitingLoopRestsUntilTheClocksNextSecondAndTheDeadline) {
  MenuLoop loop(Adapter::kEga);
  const int64_t start = loop.Now();
  loop.RunUntil(320 * kSecond);
  ASSERT_NE(loop.blanker.BlankMark, 0);
  // The deadline: the first tick with more than 300 s behind the first
  // reading. Before it every rest ends where the clock's second changes.
  const int64_t first_tick = TickAt(start);
  int64_t tick = first_tick;
  while (!(ElapsedSeconds(SecondsAtTick(first_tick), SecondsAtTick(tick)) > 300)) ++tick;
  const int64_t deadline = start - start % kMicrosPerDay + MicrosAtTick(tick);
  bool deadline_rested_on = false;
  for (const int64_t end : loop.m.console.rests_asked()) {
    SCOPED_TRACE(end - start);
    if (end == deadline) deadline_rested_on = true;
    if (end < deadline) {
      EXPECT_TRUE(StartsASecond(end)) << "a rest before the clock changes";
    }
  }
  EXPECT_TRUE(deadline_rested_on);
}

struct WaitingKeyCase {
  const char* name;
  bool in_bios_buffer;  // else waiting at the terminal
};

TEST(IdleBlanker, AKeyInTheBufferOrAtTheTerminalIsNeverRestedOn) {
  const WaitingKeyCase cases[] = {{"in the BIOS buffer", true}, {"at the terminal", false}};
  for (const WaitingKeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    MenuLoop loop(Adapter::kEga);
    loop.RunUntil(3 * kSecond);  // waiting by now
    const size_t rests = loop.m.console.rests_asked().size();
    const int64_t before = loop.Now();
    if (c.in_bios_buffer) {
      loop.m.pc.keyboard.Push(*KeyByName("x"));
    } else {
      loop.m.console.Key("x");
    }
    loop.Pass();
    EXPECT_EQ(loop.delivered, std::vector<int16_t>{'x'});
    EXPECT_EQ(loop.Now(), before) << "no time passed";
    EXPECT_EQ(loop.m.console.rests_asked().size(), rests) << "no rest asked";
  }
}

TEST(IdleBlanker, AKeyTypedDuringARestIsTakenTheMomentItComes) {
  MenuLoop loop(Adapter::kEga);
  const int64_t start = loop.Now();
  loop.m.console.Key("x", 2 * kSecond + 300'000);
  while (loop.delivered.empty()) loop.Pass();
  EXPECT_EQ(loop.Now(), start + 2 * kSecond + 300'000);
}

}  // namespace
}  // namespace qel
