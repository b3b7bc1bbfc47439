#include "menu/key_decode.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/keyboard.h"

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

TEST(FromKeyboard, TellsAKeyFromAClick) {
  struct Case {
    KeyEvent event;
    bool key;
  };
  const Case cases[] = {
      {{"\r", 13, 89, 0}, true},    // Enter after a Y
      {{"Y", 13, 89, 0}, false},    // left button
      {{" ", 32, 32, 0}, true},     // Space
      {{"N", 32, 78, 0}, false},    // right button
      {{"X", 13, 88, 0}, false},    // middle button
      {{";", 315, 0, 0}, true},     // F2: scan code 59 as its text
      {{"a", 97, 65, 0}, true},
      {{"_", 0, 95, 0}, false},     // nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FromKeyboard(c.event), c.key) << "text " << c.event.text << " code " << c.event.code;
  }
}

TEST(AltKeyEntry, EachAltKeyEditsItsEntry) {
  struct Case {
    int16_t code;
    int entry;
  };
  const Case cases[] = {
      {255 + 30, 1},   // Alt-A
      {271, 17},       // Alt-Q
      {255 + 44, 26},  // Alt-Z
      {384, 27},       // Alt-0
      {375, 28},       // Alt-1
      {383, 36},       // Alt-9
      {385, 46},       // Alt-minus
      {386, 47},       // Alt-equals
      {298, 48},       // Alt-backslash
      {296, 49},       // Alt-backquote
      {308, 50},       // Alt-slash
      {270, kNoEntry},  // Shift-Tab
      {314, kNoEntry},  // F1
      {517, kNoEntry},  // Ctrl-E
      {65, kNoEntry},
  };
  for (const Case& c : cases) EXPECT_EQ(AltKeyEntry(c.code), c.entry) << "code " << c.code;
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
