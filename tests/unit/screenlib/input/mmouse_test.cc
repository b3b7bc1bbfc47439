#include "screenlib/input/mmouse.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/machine/pc.h"
#include "tests/support/test_machine.h"

namespace qel {

bool operator==(const MouseClick& a, const MouseClick& b) {
  return a.left == b.left && a.middle == b.middle && a.right == b.right && a.mask == b.mask;
}

void PrintTo(const MouseClick& c, std::ostream* out) {
  *out << "mask " << c.mask << " (left " << c.left << " middle " << c.middle << " right " << c.right << ")";
}

namespace {

// Delivers each scheduled button report at a given pump of the console,
// counted from 1: a round of status polls takes no virtual time, so the
// scripted console's timed input cannot land inside it.
class PumpCountingConsole final : public Console {
 public:
  void Pump(Keyboard&, Mouse& mouse) override {
    ++pumps;
    for (const auto& [at, event] : scheduled) {
      if (at == pumps) mouse.Push(event);
    }
  }
  void Present(const Video&, const Mouse&) override {}
  void Rest(Clock& clock, int64_t max_micros) override { clock.Sleep(max_micros); }

  int pumps = 0;
  std::vector<std::pair<int, MouseEvent>> scheduled;
};

struct Rig {
  explicit Rig(bool driver) {
    pc.mouse.set_installed(driver);
    MouseInit(pc, state);
  }
  testing_support::TempDrive drive;
  VirtualClock clock{LocalTime{2026, 12, 20, 36'000'000'000}};
  PumpCountingConsole console;
  testing_support::RecordingSink sink;
  Speaker speaker{sink, clock};
  Dos dos{drive.setting()};
  Pc pc{clock, console, speaker, dos, Adapter::kEga};
  ScreenState state;
};

TEST(MouseInit, NoDriverLeavesMouseAbsentAndEveryOperationIdle) {
  Rig rig(false);
  EXPECT_EQ(rig.state.MousePresent, 0);
  MouseShow(rig.pc, rig.state);
  EXPECT_EQ(rig.state.PointerShown, 0);
  int16_t x = -1;
  int16_t y = -1;
  MouseSetPosition(rig.pc, rig.state, 416, 168);
  MousePosition(rig.pc, rig.state, x, y);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
}

TEST(MouseInit, DriverGivesButtonCountAndPointerStartsHidden) {
  Rig rig(true);
  EXPECT_EQ(rig.state.MousePresent, 3);  // the terminal's driver has three buttons
  EXPECT_EQ(rig.state.PointerShown, 0);
  MouseShow(rig.pc, rig.state);
  MouseShow(rig.pc, rig.state);
  EXPECT_TRUE(rig.pc.mouse.pointer_shown());
  MouseHide(rig.pc, rig.state);
  EXPECT_EQ(rig.state.PointerShown, 0);
  EXPECT_FALSE(rig.pc.mouse.pointer_shown());
}

TEST(MousePosition, ReadsWhatWasSetInPixels) {
  Rig rig(true);
  int16_t x = 0;
  int16_t y = 0;
  MouseSetPosition(rig.pc, rig.state, 416, 168);
  MousePosition(rig.pc, rig.state, x, y);
  EXPECT_EQ(x, 416);
  EXPECT_EQ(y, 168);
}

// One poll of MouseButtons after the button reports queued before it.
struct Poll {
  std::vector<uint16_t> reports;
  MouseClick expected;
};

struct ClickCase {
  const char* name;
  bool driver;
  std::vector<Poll> polls;
};

std::ostream& operator<<(std::ostream& out, const ClickCase& c) { return out << c.name; }

constexpr MouseClick kNone{0, 0, 0, 0};
constexpr MouseClick kLeft{1, 0, 0, 1};
constexpr MouseClick kRight{0, 0, 1, 2};
constexpr MouseClick kMiddle{0, 1, 0, 4};
constexpr MouseClick kChord{1, 0, 1, 3};

TEST(MouseButtons, ReportsEachWholeClickOnce) {
  const ClickCase cases[] = {
      {"first poll only arms, even with a button down", true, {{{kMouseLeft}, kNone}, {{0}, kNone}, {{}, kNone}}},
      {"left click once, then nothing", true, {{{}, kNone}, {{kMouseLeft, 0}, kLeft}, {{}, kNone}, {{}, kNone}}},
      {"clicks one after another", true, {{{}, kNone}, {{kMouseLeft, 0}, kLeft}, {{kMouseRight, 0}, kRight}}},
      {"held button reported once until seen up",
       true,
       {{{}, kNone}, {{kMouseLeft}, kLeft}, {{}, kNone}, {{0}, kNone}, {{kMouseLeft, 0}, kLeft}}},
      {"chord of left and right", true, {{{}, kNone}, {{kMouseLeft, kMouseLeft | kMouseRight, 0}, kChord}}},
      {"middle button", true, {{{}, kNone}, {{kMouseMiddle, 0}, kMiddle}}},
      {"no driver", false, {{{}, kNone}, {{kMouseLeft, 0}, kNone}, {{kMouseLeft, 0}, kNone}}},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c);
    Rig rig(c.driver);
    for (size_t i = 0; i < c.polls.size(); ++i) {
      for (const uint16_t buttons : c.polls[i].reports) rig.pc.mouse.Push({1, 1, buttons});
      EXPECT_EQ(MouseButtons(rig.pc, rig.state), c.polls[i].expected) << "poll " << i + 1;
    }
  }
}

// A click whose press comes in while a poll ends (its release a moment
// later, as a loaded machine reads them) is the next poll's click, and the
// place read after a click is the click's, whatever came after it.
TEST(MouseButtons, APressComingAsAPollEndsIsTheNextPollsClick) {
  Rig rig(true);
  EXPECT_EQ(MouseButtons(rig.pc, rig.state), kNone);  // arms
  const int next = rig.console.pumps + 1;
  // The poll's first status call reads nothing; the press comes with the
  // terminal's next read, the release with the one after.
  rig.console.scheduled = {{next + 1, {7, 35, kMouseLeft}}, {next + 2, {7, 35, 0}}};
  EXPECT_EQ(MouseButtons(rig.pc, rig.state), kNone);
  EXPECT_EQ(MouseButtons(rig.pc, rig.state), kLeft);
  EXPECT_EQ(MouseButtons(rig.pc, rig.state), kNone);
}

TEST(MousePosition, AfterAClickIsTheClicksPlaceAndLeavesTheNextClick) {
  Rig rig(true);
  EXPECT_EQ(MouseButtons(rig.pc, rig.state), kNone);  // arms
  rig.pc.mouse.Push({8, 4, kMouseLeft});
  rig.pc.mouse.Push({8, 4, 0});
  EXPECT_EQ(MouseButtons(rig.pc, rig.state), kLeft);
  // The next click comes with the terminal's next read.
  const int next = rig.console.pumps + 1;
  rig.console.scheduled = {{next, {7, 35, kMouseLeft}}, {next + 1, {7, 35, 0}}};
  int16_t x = 0;
  int16_t y = 0;
  MousePosition(rig.pc, rig.state, x, y);
  EXPECT_EQ(y / 8 + 1, 8);
  EXPECT_EQ(x / 8 + 1, 4);
  EXPECT_EQ(MouseButtons(rig.pc, rig.state), kLeft) << "the next click";
  MousePosition(rig.pc, rig.state, x, y);
  EXPECT_EQ(y / 8 + 1, 7);
  EXPECT_EQ(x / 8 + 1, 35);
}

// While the left button is held, a status call with no report waiting takes
// in the terminal's next ones; the right button joins at a given call.
TEST(MouseButtons, HeldButtonsWaitOneRoundOf200Polls) {
  struct Case {
    int right_joins_at;  // status call of the armed poll, counted from 1
    MouseClick expected;
  };
  // Call 1 sees the left button, calls 2-201 are the round of 200 polls;
  // the check for all buttons up that ends the poll reads no new report, so
  // a button joining at call 202 is the next poll's news.
  const Case cases[] = {{201, kChord}, {202, kLeft}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.right_joins_at);
    Rig rig(true);
    EXPECT_EQ(MouseButtons(rig.pc, rig.state), kNone);  // arms
    const int first = rig.console.pumps + 1;
    rig.console.scheduled = {{first, {1, 1, kMouseLeft}},
                                  {first + c.right_joins_at - 1, {1, 1, kMouseLeft | kMouseRight}}};
    EXPECT_EQ(MouseButtons(rig.pc, rig.state), c.expected);
    EXPECT_EQ(MouseButtons(rig.pc, rig.state), kNone);  // still held
  }
}

}  // namespace
}  // namespace qel
