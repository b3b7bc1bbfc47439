/*
 * Checks the scripted keyboard and mouse of a virtual PC against a clock that moves only in
 * virtual time. Key names are first turned into BIOS codes and shift flags without a machine. The
 * other tests queue input on the console, then poll through the PC as a program would. Those polls
 * are themselves what lets virtual time pass, so a loop waiting for a key comes to an end.
 */
#include "platform/machine/scripted_console.h"

#include <gtest/gtest.h>

#include "tests/support/test_machine.h"

namespace qel {
namespace {

using testing_support::TestMachine;

struct NameCase {
  const char* name;
  int code;  // as programs see it: ASCII, or 255 + scan code
  uint8_t shift_flags;
};

// gtest finds this by the argument's type and shows the key's name in place of the raw bytes of
// the struct.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class KeyNames : public testing::TestWithParam<NameCase> {};

TEST_P(KeyNames, NameGivesTheBiosPair) {
  const NameCase& c = GetParam();
  const std::optional<BiosKey> key = KeyByName(c.name);
  ASSERT_TRUE(key.has_value());
  // Keys without a character have ascii 0 and are told by scan code: F1 has scan code 59, and 255
  // + 59 = 314.
  EXPECT_EQ(key->ascii != 0 ? key->ascii : 255 + key->scan, c.code);
  EXPECT_EQ(key->shift_flags, c.shift_flags);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyNames,
    testing::Values(NameCase{"F1", 314, 0}, NameCase{"F7", 320, 0}, NameCase{"Home", 326, 0},
                    NameCase{"PgDn", 336, 0}, NameCase{"Del", 338, 0},
                    NameCase{"Shift-Tab", 270, kShiftLeft}, NameCase{"Ctrl-Left", 370, kShiftCtrl},
                    NameCase{"Ctrl-PgUp", 387, kShiftCtrl}, NameCase{"Alt-Q", 271, kShiftAlt},
                    NameCase{"Alt-1", 375, kShiftAlt}, NameCase{"Ctrl-M", 13, kShiftCtrl},
                    NameCase{"Ctrl-E", 5, kShiftCtrl}, NameCase{"Enter", 13, 0},
                    NameCase{"Esc", 27, 0}, NameCase{"Space", 32, 0}, NameCase{"a", 'a', 0},
                    NameCase{"A", 'A', kShiftLeft}, NameCase{"-", '-', 0}));

TEST(ScriptedConsole, UnknownNamesAreRefused) {
  EXPECT_FALSE(KeyByName("Hyper-X").has_value());
  EXPECT_FALSE(KeyByName("").has_value());
}

TEST(ScriptedConsole, KeyArrivesWhenTheVirtualClockReachesIt) {
  TestMachine m;
  m.console.Key("x", 2'000'000);
  const double start = m.pc.Timer();
  BiosKey key;
  // The empty body is enough, since polls that miss move the virtual clock on towards the key's
  // time.
  while (!m.pc.TakeKey(key)) {
  }
  EXPECT_EQ(key.ascii, 'x');
  const double waited = m.pc.Timer() - start;
  // The margin of 0.1 s is nearly two timer ticks of about 0.055 s, as both the timer and the
  // rests go in ticks.
  EXPECT_GE(waited, 1.9);
  EXPECT_LE(waited, 2.1);
}

TEST(ScriptedConsole, PollingWithoutInputRestsTickByTick) {
  TestMachine m;
  BiosKey key;
  const int64_t start = m.clock.Now().micros_since_midnight;
  int polls = 0;
  while (m.clock.Now().micros_since_midnight - start < 1'000'000) {
    EXPECT_FALSE(m.pc.TakeKey(key));
    ++polls;
  }
  // At most two polls a tick: the first miss of a tick is free, the next rests.
  EXPECT_GE(polls, 18);
  // A second is about 18.2 ticks, rounded up here to 19, and two polls in each give at most 38.
  EXPECT_LE(polls, 2 * 19);
}

TEST(ScriptedConsole, ASinglePollForTypeAheadDoesNotWait) {
  TestMachine m;
  BiosKey key;
  const int64_t start = m.clock.Now().micros_since_midnight;
  EXPECT_FALSE(m.pc.TakeKey(key));
  EXPECT_EQ(m.clock.Now().micros_since_midnight, start);
}

TEST(ScriptedConsole, ClickIsSeenAsPressThenRelease) {
  TestMachine m;
  m.pc.mouse.set_installed(true);
  m.pc.mouse.Reset();
  m.console.Click(5, 10);
  // Each status read takes one step of the click, so the order of the two reads matters.
  EXPECT_EQ(m.pc.MouseStatusNow().buttons, kMouseLeft);
  const MouseStatus up = m.pc.MouseStatusNow();
  EXPECT_EQ(up.buttons, 0);
  // Click takes a row and column counted from 1, the mouse reports units of 8 counted from 0:
  // column 10 gives 72 and row 5 gives 32.
  EXPECT_EQ(up.x, 9 * 8);
  EXPECT_EQ(up.y, 4 * 8);
}

}  // namespace
}  // namespace qel
