/*
 * Feeds scripted keys and mouse clicks to the input routines and compares the whole KeyEvent they
 * produce: text, code, upper and digit. PollKey is the base, taking one key or click per call and
 * updating an event that the caller keeps, so some fields survive from the key before. LastKey
 * drains the type-ahead, and WaitKeyInSet waits for an accepted key and echoes it at the cursor.
 * Clicks arrive as events with letters as text, which FromKeyboard, IsLeftClick and IsRightClick
 * tell from real keys.
 */
#include "screenlib/input/key_input.h"

#include <gtest/gtest.h>

#include "platform/machine/scripted_console.h"
#include "tests/unit/screenlib/input/prompt_rig.h"

namespace qel {
namespace {

// The event before the poll matters as much as the key, because PollKey leaves some fields as it
// finds them.
struct PollCase {
  const char* key;  // by name; nullptr for nothing waiting
  KeyEvent before;
  KeyEvent after;
};

void PrintTo(const PollCase& c, std::ostream* os) {
  *os << (c.key != nullptr ? c.key : "(nothing)") << " after ";
  PrintTo(c.before, os);
}

// The state a typed 7 leaves: a later upper of 55 or digit of 7 is carried over from here.
const KeyEvent kEarlier{"7", 55, 55, 7};

TEST(PollKey, FillsTheFieldsByTheirRules) {
  // With nothing waiting, the fields are reset and upper becomes 95, the underscore. Printable
  // keys set upper, with a to z folded; control keys leave it alone, except Esc, which sets 27.
  // Only a digit key changes digit. An extended key has its scan code as text and 255 plus that as
  // code: F1 is 59, so the text is a semicolon and the code 314.
  const PollCase cases[] = {
      {nullptr, kEarlier, {"", 0, 95, 0}},
      {"q", kEarlier, {"q", 113, 81, 7}},
      {"Q", kEarlier, {"Q", 81, 81, 7}},
      {"7", {"", 0, 95, 3}, {"7", 55, 55, 7}},
      {"0", kEarlier, {"0", 48, 48, 0}},
      {"x", kEarlier, {"x", 120, 88, 7}},  // digit kept
      {"Ctrl-A", {"q", 113, 81, 7}, {"\x01", 1, 81, 7}},
      {"Ctrl-Z", {"q", 113, 81, 7}, {"\x1A", 26, 81, 7}},
      {"Esc", {"q", 113, 81, 7}, {"\x1B", 27, 27, 7}},
      {"Enter", {"q", 113, 81, 7}, {"\r", 13, 81, 7}},
      {"Space", kEarlier, {" ", 32, 32, 7}},
      {"`", kEarlier, {"`", 96, 96, 7}},          // just below a
      {"{", kEarlier, {"{", 123, 123, 7}},        // just above z
      {"\x82", kEarlier, {"\x82", 130, 130, 7}},  // CP437 e acute is not folded
      {"F1", {"x", 120, 88, 7}, {";", 314, 88, 7}},
      {"Home", kEarlier, {"G", 326, 55, 7}},
      {"Shift-Tab", kEarlier, {"\x0F", 270, 55, 7}},
      {"Alt-Q", kEarlier, {"\x10", 271, 55, 7}},
      {"Ctrl-End", kEarlier, {"u", 372, 55, 7}},
  };
  for (const PollCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    PromptRig rig;
    if (c.key != nullptr) rig.m.console.Key(c.key);
    KeyEvent event = c.before;
    PollKey(rig.m.pc, rig.state, event);
    EXPECT_EQ(event, c.after);
  }
}

TEST(PollKey, NeverWaitsLongerThanATick) {
  PromptRig rig;
  // Due only after 5 s, so the poll has to give up with code 0. The limit below is one tick
  // rounded up to whole microseconds.
  rig.m.console.Key("a", 5'000'000);
  KeyEvent event;
  const int64_t before = rig.Micros();
  PollKey(rig.m.pc, rig.state, event);
  EXPECT_EQ(event.code, 0);
  EXPECT_LE(rig.Micros() - before, 54'926);
}

struct ClickCase {
  uint16_t buttons;  // 0: no click
  KeyEvent after;
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << "buttons " << c.buttons; }

TEST(PollKey, MouseClicksArriveAsKeys) {
  // A left click carries the code of Enter, 13, and a right click that of Space, 32; both together
  // are the same as Esc. Middle combined with another button counts as nothing.
  const ClickCase cases[] = {
      {0, {"_", 0, 95, 0}},
      {kMouseLeft, {"Y", 13, 89, 0}},
      {kMouseRight, {"N", 32, 78, 0}},
      {kMouseLeft | kMouseRight, {"\x1B", 27, 27, 0}},
      {kMouseMiddle, {"X", 13, 88, 0}},
      {kMouseLeft | kMouseMiddle, {"_", 0, 95, 0}},
      {kMouseRight | kMouseMiddle, {"_", 0, 95, 0}},
      {kMouseLeft | kMouseRight | kMouseMiddle, {"_", 0, 95, 0}},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    PromptRig rig(true);
    if (c.buttons != 0) rig.m.console.Click(5, 5, c.buttons);
    // Starts from a typed 7, so the digit of 0 in the results shows that the old fields are
    // cleared before a click is filled in.
    KeyEvent event = kEarlier;
    PollKey(rig.m.pc, rig.state, event);
    EXPECT_EQ(event, c.after);
  }
}

// One rule everywhere: a click is told by its code and text, never by
// upper, which keeps the letter of the last printable key through Enter.
TEST(KeyEvent, TellsAKeyFromAClick) {
  struct Case {
    KeyEvent event;
    bool key;
    bool left;
    bool right;
  };
  // The first two cases share code 13 and upper 89 and differ only in text, as the next two do
  // with 32 and 78. Esc and a click of both buttons give equal events, so that click counts as a
  // key.
  const Case cases[] = {
      {{"\r", 13, 89, 0}, true, false, false},   // Enter after a Y
      {{"Y", 13, 89, 0}, false, true, false},    // left button
      {{" ", 32, 78, 0}, true, false, false},    // Space after an N
      {{"N", 32, 78, 0}, false, false, true},    // right button
      {{"X", 13, 88, 0}, false, false, false},   // middle button
      {{"\x1B", 27, 27, 0}, true, false, false}, // Esc, or both buttons
      {{";", 315, 0, 0}, true, false, false},    // F2: scan code 59 as its text
      {{"a", 97, 65, 0}, true, false, false},
      {{"_", 0, 95, 0}, false, false, false},    // nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text " + c.event.text + " code " + std::to_string(c.event.code));
    EXPECT_EQ(FromKeyboard(c.event), c.key);
    EXPECT_EQ(IsLeftClick(c.event), c.left);
    EXPECT_EQ(IsRightClick(c.event), c.right);
  }
}

TEST(PollKey, AKeyWaitingComesBeforeTheMouse) {
  PromptRig rig(true);
  // Queued ahead of the key, yet delivered after it: the first poll takes the n, and the click is
  // kept for the second.
  rig.m.console.Click(5, 5, kMouseLeft);
  rig.m.console.Key("n");
  KeyEvent event;
  PollKey(rig.m.pc, rig.state, event);
  EXPECT_EQ(event, (KeyEvent{"n", 110, 78, 0}));
  PollKey(rig.m.pc, rig.state, event);
  EXPECT_EQ(event, (KeyEvent{"Y", 13, 89, 0}));
}

TEST(LastKey, GivesTheLastOfTheTypeAheadAndEmptiesTheBuffer) {
  PromptRig rig;
  rig.m.console.Type("5ab");
  rig.m.console.Key("Ctrl-A");
  // Fields carry over from poll to poll: the digit of "5", the upper of "b".
  EXPECT_EQ(LastKey(rig.m.pc, rig.state), (KeyEvent{"\x01", 1, 66, 5}));
  KeyEvent after;
  PollKey(rig.m.pc, rig.state, after);
  EXPECT_EQ(after.code, 0);
}

TEST(LastKey, ThreeKeysGiveTheThird) {
  PromptRig rig;
  rig.m.console.Type("xyz");
  EXPECT_EQ(LastKey(rig.m.pc, rig.state), (KeyEvent{"z", 122, 90, 0}));
}

TEST(LastKey, NothingWaitingGivesZerosNotTheNoKeyUpper) {
  PromptRig rig;
  // A poll that finds nothing would set upper to 95, so the zeros show that such a poll does not
  // reach the result.
  EXPECT_EQ(LastKey(rig.m.pc, rig.state), (KeyEvent{"", 0, 0, 0}));
}

// The set goes in through the event's text, and the same field brings back the chosen character in
// upper case, while code keeps the key as typed: y returns the text Y with code 121.
struct SetCase {
  const char* name;
  std::string set;
  const char* typed;  // keys arrive one a second, by name, separated by blanks
  KeyEvent result;
  const char* echo;  // at the cursor (10, 20)
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

// Splits "a b Enter" into key names.
std::vector<std::string> Names(const char* typed) {
  std::vector<std::string> names;
  std::string name;
  // The terminating zero is handled like a blank, so the last name is stored before the return;
  // repeated blanks add no empty names.
  for (const char* p = typed;; ++p) {
    if (*p == ' ' || *p == '\0') {
      if (!name.empty()) names.push_back(name);
      name.clear();
      if (*p == '\0') return names;
    } else {
      name += *p;
    }
  }
}

TEST(WaitKeyInSet, WaitsForAnAllowedKeyEnterOrEscAndEchoesTheLetter) {
  // Enter and Esc end the wait whatever the set holds, and a set of fewer than two characters
  // accepts any key. After a rejected 5, Enter comes back with digit 0: the keys are a second
  // apart, and the empty polls between them clear the fields.
  const SetCase cases[] = {
      {"allowed digit after one not allowed", "234", "5 3", {"3", 51, 51, 3}, "3"},
      {"Enter ends it with no letter chosen", "234", "5 Enter", {"_", 13, 95, 0}, " "},
      {"Esc ends it", "234", "Esc", {"\x1B", 27, 27, 0}, " "},
      {"set in lower case is upper case", "yn", "q y", {"Y", 121, 89, 0}, "Y"},
      {"empty set takes any key", "", "q", {"Q", 113, 81, 0}, "Q"},
      {"one character is no set", "Y", "q", {"Q", 113, 81, 0}, "Q"},
      {"a control key in the empty set", "", "Ctrl-B", {"_", 2, 95, 0}, " "},
      // An extended key counts as the character of the upper it leaves.
      {"an extended key in the empty set", "", "F1", {"_", 314, 95, 0}, "_"},
      {"colour keys", "0123456789ABCDEF", "g Tab c", {"C", 99, 67, 0}, "C"},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    PromptRig rig;
    int64_t delay = 1'000'000;
    for (const std::string& name : Names(c.typed)) {
      rig.m.console.Key(name, delay);
      delay += 1'000'000;
    }
    rig.m.pc.video.SetCursor(10, 20);
    KeyEvent event;
    event.text = c.set;
    WaitKeyInSet(rig.m.pc, rig.state, event);
    EXPECT_EQ(event, c.result);
    // Reads one column more than the echo, to show that the cell after it stays blank.
    EXPECT_EQ(PageText(rig.m.pc.video, 0, 10, 20, 2), std::string(c.echo) + " ");
  }
}

TEST(WaitKeyInSet, ClicksCountAsTheirLetters) {
  struct Case {
    uint16_t buttons;
    KeyEvent result;
    const char* echo;
  };
  // The left click returns Y but echoes a blank, as Enter does with the same code 13. The right
  // click has code 32 and its N is shown.
  const Case cases[] = {
      {kMouseRight, {"N", 32, 78, 0}, "N"},
      {kMouseLeft, {"Y", 13, 89, 0}, " "},
      {kMouseLeft | kMouseRight, {"\x1B", 27, 27, 0}, " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buttons);
    PromptRig rig(true);
    rig.m.console.Click(3, 3, c.buttons, 500'000);
    rig.m.pc.video.SetCursor(10, 20);
    KeyEvent event;
    event.text = "YN";
    WaitKeyInSet(rig.m.pc, rig.state, event);
    EXPECT_EQ(event, c.result);
    EXPECT_EQ(PageText(rig.m.pc.video, 0, 10, 20, 1), c.echo);
  }
}

TEST(ShiftState, GivesTheFlagsOfTheKeyRead) {
  PromptRig rig;
  // Both keys are queued before the first poll, so the flags must belong to the key just read and
  // not to the newest one in the buffer.
  rig.m.console.Key("Ctrl-E");
  rig.m.console.Key("e");
  KeyEvent event;
  PollKey(rig.m.pc, rig.state, event);
  EXPECT_EQ(ShiftState(rig.m.pc) & kShiftCtrl, kShiftCtrl);
  PollKey(rig.m.pc, rig.state, event);
  EXPECT_EQ(ShiftState(rig.m.pc), 0);
}

}  // namespace
}  // namespace qel
