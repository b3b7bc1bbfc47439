// Terminal mouse reports decoded into mouse events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/terminal_input.h"
#include "tests/support/mouse_printers.h"

namespace qel {
namespace {

constexpr uint16_t kL = kMouseLeft;
constexpr uint16_t kR = kMouseRight;
constexpr uint16_t kM = kMouseMiddle;

// An X10 report: ESC [ M and three bytes of 32 + the number.
std::string X10(int code, int col, int row) {
  return std::string("\033[M") + char(32 + code) + char(32 + col) + char(32 + row);
}

struct Case {
  std::string input;
  std::vector<MouseEvent> events;
};

void PrintTo(const Case& c, std::ostream* os) { *os << Hex(c.input); }

std::vector<MouseEvent> Decode(TerminalInputDecoder& decoder, std::string_view read) {
  decoder.Feed(read);
  std::vector<MouseEvent> events;
  InputEvent event;
  while (decoder.Next(event)) {
    EXPECT_EQ(event.kind, InputKind::kMouse) << "a report typed as a key or reply";
    if (event.kind == InputKind::kMouse) events.push_back(event.mouse);
  }
  return events;
}

const Case kCases[] = {
    // SGR reports: ESC [ < code ; column ; row, M pressed, m released.
    {"\033[<0;10;5M\033[<0;10;5m", {{5, 10, kL}, {5, 10, 0}}},
    {"\033[<2;1;1M\033[<2;1;1m", {{1, 1, kR}, {1, 1, 0}}},
    {"\033[<1;80;25M\033[<1;80;25m", {{25, 80, kM}, {25, 80, 0}}},
    // Left and right together; they are let go one after the other.
    {"\033[<0;3;3M\033[<2;3;3M\033[<0;3;3m\033[<2;3;3m",
     {{3, 3, kL}, {3, 3, kL | kR}, {3, 3, kR}, {3, 3, 0}}},
    // Motion with the left button down (1002), then without any (1003).
    {"\033[<0;10;5M\033[<32;11;5M\033[<32;12;6M\033[<0;12;6m\033[<35;20;7M",
     {{5, 10, kL}, {5, 11, kL}, {6, 12, kL}, {6, 12, 0}, {7, 20, 0}}},
    // Shift, Alt and Ctrl held with a click change nothing.
    {"\033[<4;2;2M\033[<24;2;2m", {{2, 2, kL}, {2, 2, 0}}},
    // The wheel and the extra buttons are ignored.
    {"\033[<64;5;5M\033[<65;5;5M\033[<128;5;5M", {}},
    // Clamped to the screen.
    {"\033[<0;0;0M", {{1, 1, kL}}},
    {"\033[<0;200;99M", {{25, 80, kL}}},
    {"\033[<0;-5;-1M", {{1, 1, kL}}},
    {"\033[<0;99999999999999;3M", {{3, 80, kL}}},
    // X10 reports, where a release does not say which button.
    {X10(0, 10, 5) + X10(3, 10, 5), {{5, 10, kL}, {5, 10, 0}}},
    {X10(2, 1, 1) + X10(3, 2, 1), {{1, 1, kR}, {1, 2, 0}}},
    {X10(32, 4, 4), {{4, 4, kL}}},         // motion with the left button down
    {X10(0, 0, 0), {{1, 1, kL}}},          // coordinates 0 clamped to 1
    {X10(0, 223, 223), {{25, 80, kL}}},    // the largest X10 can tell
    {std::string("\033[M") + char(32) + char(0x10) + char(0x10), {{1, 1, kL}}},  // below 32
    {X10(64, 5, 5), {}},                   // the wheel
};

class DecodeMouse : public ::testing::TestWithParam<Case> {};

TEST_P(DecodeMouse, InOneRead) {
  TerminalInputDecoder decoder;
  EXPECT_EQ(Decode(decoder, GetParam().input), GetParam().events);
  EXPECT_FALSE(decoder.Pending());
}

TEST_P(DecodeMouse, ByteByByte) {
  TerminalInputDecoder decoder;
  std::vector<MouseEvent> events;
  for (const char c : GetParam().input) {
    for (const MouseEvent& event : Decode(decoder, std::string(1, c))) events.push_back(event);
  }
  EXPECT_EQ(events, GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(Table, DecodeMouse, ::testing::ValuesIn(kCases));

// An X10 report's bytes are numbers, not keys: ESC or CR among them do not
// start a sequence or type Enter.
TEST(DecodeMouse, X10BytesAreNeverKeys) {
  TerminalInputDecoder decoder;
  const std::string report = std::string("\033[M") + char(32) + char(0x1B) + char(0x0D);
  EXPECT_EQ(Decode(decoder, report + "\033[<0;2;2m"),
            (std::vector<MouseEvent>{{1, 1, kL}, {2, 2, 0}}));
}

TEST(DecodeMouse, AnUnfinishedReportIsDroppedAfterTheWait) {
  TerminalInputDecoder decoder;
  EXPECT_TRUE(Decode(decoder, "\033[<0;10").empty());
  EXPECT_TRUE(decoder.Pending());
  decoder.Timeout();
  InputEvent event;
  EXPECT_FALSE(decoder.Next(event));
  EXPECT_FALSE(decoder.Pending());
}

}  // namespace
}  // namespace qel
