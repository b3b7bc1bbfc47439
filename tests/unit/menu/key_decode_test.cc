#include "menu/key_decode.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "platform/devices/keyboard.h"
#include "platform/terminal/terminal_input.h"

namespace qel {
namespace {

TEST(WithCtrl, AddsTheCtrlFlagToOrdinaryCodesOnly) {
  struct Case {
    int16_t code;
    int16_t shift;
    int16_t expected;
  };
  const Case cases[] = {
      {5, kShiftCtrl, 517},                  // Ctrl-E
      {13, kShiftCtrl, 525},                 // Ctrl-M
      {1, kShiftCtrl | kShiftLeft, 513},     // Ctrl-A, whatever else is held
      {13, 0, 13},                           // Enter
      {5, kShiftAlt, 5},
      {254, kShiftCtrl, 766},
      {255 + 59, kShiftCtrl, 255 + 59},      // an extended key keeps its code
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithCtrl(c.code, c.shift), c.expected) << "code " << c.code << " shift " << c.shift;
  }
}

// Every Alt key of an entry, from the key the user presses (ESC and the
// character, as terminals send Alt) through its PC code (255 + the scan
// code of the US keyboard's key) to the entry it stands for.
TEST(AltKeyEntry, EachAltKeyEditsItsEntry) {
  struct Case {
    char key;
    int16_t code;
    int entry;
  };
  const Case cases[] = {
      {'a', 255 + 30, 1},  {'b', 255 + 48, 2},  {'c', 255 + 46, 3},  {'d', 255 + 32, 4},  {'e', 255 + 18, 5},
      {'f', 255 + 33, 6},  {'g', 255 + 34, 7},  {'h', 255 + 35, 8},  {'i', 255 + 23, 9},  {'j', 255 + 36, 10},
      {'k', 255 + 37, 11}, {'l', 255 + 38, 12}, {'m', 255 + 50, 13}, {'n', 255 + 49, 14}, {'o', 255 + 24, 15},
      {'p', 255 + 25, 16}, {'q', 255 + 16, 17}, {'r', 255 + 19, 18}, {'s', 255 + 31, 19}, {'t', 255 + 20, 20},
      {'u', 255 + 22, 21}, {'v', 255 + 47, 22}, {'w', 255 + 17, 23}, {'x', 255 + 45, 24}, {'y', 255 + 21, 25},
      {'z', 255 + 44, 26}, {'0', 384, 27},      {'1', 375, 28},      {'2', 376, 29},      {'3', 377, 30},
      {'4', 378, 31},      {'5', 379, 32},      {'6', 380, 33},      {'7', 381, 34},      {'8', 382, 35},
      {'9', 383, 36},      {'-', 385, 46},      {'=', 386, 47},      {'\\', 298, 48},    {'`', 296, 49},
      {'/', 308, 50},
  };
  static_assert(std::size(cases) == 41);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "Alt-" << c.key);
    TerminalInputDecoder decoder;
    decoder.Feed(std::string{'\033', c.key});
    decoder.Timeout();
    InputEvent event;
    ASSERT_TRUE(decoder.Next(event));
    ASSERT_EQ(event.kind, InputKind::kKey);
    EXPECT_EQ(event.key.ascii, 0);
    EXPECT_EQ(255 + event.key.scan, c.code);
    EXPECT_EQ(AltKeyEntry(c.code), c.entry);
  }
  for (const int16_t other : {int16_t{270}, int16_t{314}, int16_t{517}, int16_t{65}, int16_t{255 + 26},
                              int16_t{255 + 39}, int16_t{387}}) {
    EXPECT_EQ(AltKeyEntry(other), kNoEntry) << "code " << other;
  }
}

TEST(PickedKey, TheCharacterUnderThePointerAfterTheOpenBracket) {
  Shell shell;
  shell.DisplayCount = 10;
  shell.OpenBracket = "<";
  shell.CloseBracket = ">";
  shell.DisplayLines[2] = "| <T>itle";
  shell.DisplayLines[5] = "|     <A> Alpha   <-_> Listing";
  shell.DisplayLines[10] = "| <Z> last row";
  struct Case {
    int row;
    int col;
    char key;
  };
  const Case cases[] = {
      {5, 8, 'A'},   // on the key
      {5, 7, 0},     // on the bracket
      {5, 9, 0},     // on the closing bracket
      {5, 20, '-'},  // the first of two key characters
      {5, 21, 0},
      {5, 60, 0},    // past the line's end
      {2, 4, 0},     // the title rows are no keys
      {10, 4, 0},    // nor the last display row
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PickedKey(shell, static_cast<int16_t>((c.col - 1) * 8), static_cast<int16_t>((c.row - 1) * 8)), c.key)
        << "row " << c.row << " column " << c.col;
  }
  // Column 1, and a menu without brackets.
  shell.DisplayLines[6] = "<B> at the edge";
  EXPECT_EQ(PickedKey(shell, 0, 5 * 8), 0);
  EXPECT_EQ(PickedKey(shell, 8, 5 * 8), 'B');
  shell.OpenBracket.clear();
  EXPECT_EQ(PickedKey(shell, 7 * 8, 4 * 8), 0);
}

}  // namespace
}  // namespace qel
