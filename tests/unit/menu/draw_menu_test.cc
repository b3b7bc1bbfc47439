#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/menu_screen.h"
#include "tests/support/menu_rig.h"
#include "screenlib/color/color_select.h"

namespace qel::test {
namespace {

class DrawMenuTest : public testing::Test, protected MenuRig {
 protected:
  void Show(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) run.shell.DisplayLines[i + 1] = lines[i];
    run.shell.DisplayCount = static_cast<int16_t>(lines.size());
    run.menu.TodayName = "Sunday";
    run.menu.TodayText = "20DEC26";
    DrawMenu(m.pc, run.screen, run.shell, run.menu);
  }
  uint8_t Entry(int entry) const { return ColorAttribute(run.screen.ColorTable[entry]); }
  // The columns of a row drawn in the highlight colour.
  std::string HighlightedText(int row) const {
    std::string text;
    for (int col = 1; col <= 80; ++col) {
      if (PageAttr(m.pc.video, 0, row, col) == Entry(7)) text += PageText(m.pc.video, 0, row, col, 1);
    }
    return text;
  }
};

struct PairCase {
  std::vector<std::string> lines;
  std::string open;  // the pair found
  std::vector<std::string> highlighted;  // per row
};

void PrintTo(const PairCase& c, std::ostream* os) {
  for (const std::string& line : c.lines) *os << "\"" << line << "\" ";
}

TEST_F(DrawMenuTest, TheFirstBracketFoundMarksTheKeysOfEveryRow) {
  const PairCase cases[] = {
      // The parenthesis is the first bracket: angle brackets are then plain text.
      {{"|   (A) Editor    (B) Mail", "|   <C> Calendar"}, "(", {"AB", ""}},
      // "<" is looked for first, wherever it stands in the line.
      {{"|   (x) first   <Y> second"}, "<", {"Y"}},
      // A line without brackets leaves the pair to the next line.
      {{"|   no keys here", "|   [D] Dial  [E] Edit"}, "[", {"", "DE"}},
      {{"|   {F} Files"}, "{", {"F"}},
      // Two-character keys and words between the brackets.
      {{"|   <-_> Listing  <KEY> prompt"}, "<", {"-_KEY"}},
      // An open bracket in column 1 marks no key; one without a close bracket neither.
      {{"<A> in column one", "|   <B no close"}, "<", {"", ""}},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    m.pc.video.SetAttribute(0x07);
    m.pc.video.Clear();
    run.menu.RedrawMode = kRedrawAll;
    std::vector<std::string> lines = {"+--+", "|  title", "+--+"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    Show(lines);
    EXPECT_EQ(run.shell.OpenBracket, c.open);
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const int row = static_cast<int>(i) + 4;
      EXPECT_EQ(PageText(m.pc.video, 0, row, 1, static_cast<int>(c.lines[i].size())), c.lines[i]);
      EXPECT_EQ(HighlightedText(row), c.highlighted[i]) << "row " << row;
    }
  }
}

TEST_F(DrawMenuTest, KeysInTheHighlightColourAndTheRestInMenuDisplays) {
  Show({"+--+", "|  title", "+--+", "|     <A> Alpha      <-_> Listing"});
  EXPECT_EQ(PageAttr(m.pc.video, 0, 4, 7), Entry(1));   // <
  EXPECT_EQ(PageAttr(m.pc.video, 0, 4, 8), Entry(7));   // A
  EXPECT_EQ(PageAttr(m.pc.video, 0, 4, 9), Entry(1));   // >
  EXPECT_EQ(PageAttr(m.pc.video, 0, 4, 23), Entry(7));  // -
  EXPECT_EQ(PageAttr(m.pc.video, 0, 4, 24), Entry(7));  // _
  EXPECT_EQ(PageAttr(m.pc.video, 0, 4, 25), Entry(1));  // >
  EXPECT_EQ(PageAttr(m.pc.video, 0, 4, 27), Entry(1));  // L
}

TEST_F(DrawMenuTest, TodayOnRow2InTheColoursInForce) {
  Show({"+--+", "|                                title", "+--+"});
  EXPECT_EQ(PageText(m.pc.video, 0, 2, 5, 15), "Sunday  20DEC26");
  EXPECT_EQ(PageAttr(m.pc.video, 0, 2, 5), Entry(1));

  // A key on row 2 leaves the highlight colour in force for the date.
  run.menu.RedrawMode = kRedrawAll;
  Show({"+--+", "|                                <T>itle", "+--+"});
  EXPECT_EQ(PageText(m.pc.video, 0, 2, 5, 15), "Sunday  20DEC26");
  EXPECT_EQ(PageAttr(m.pc.video, 0, 2, 5), Entry(7));
}

TEST_F(DrawMenuTest, TheCursorWaitsTwoColumnsAfterTheColonOfTheLastLineWithOne) {
  Show({"+--+", "| Time: now", "+--+", "|", "|  Press the <KEY> of your choice: ", "|  no colon here"});
  EXPECT_EQ(run.menu.CursorRow, 5);
  EXPECT_EQ(run.menu.CursorColumn, 36);  // the colon is at column 34
}

TEST_F(DrawMenuTest, RedrawModeSaysWhichRowsAreDrawn) {
  Show({"+--+", "|  <T> title", "+--+", "|  <A> Alpha"});
  EXPECT_EQ(run.menu.RedrawMode, kRedrawFromRow4);

  // Rows 1-3 stay as they are in mode 1.
  m.pc.video.SetCursor(1, 1);
  m.pc.video.Write("overwritten");
  m.pc.video.SetCursor(4, 1);
  m.pc.video.Write("overwritten");
  DrawMenu(m.pc, run.screen, run.shell, run.menu);
  EXPECT_EQ(PageText(m.pc.video, 0, 1, 1, 11), "overwritten");
  EXPECT_EQ(PageText(m.pc.video, 0, 4, 1, 11), "|  <A> Alph");

  // Mode 2 draws every row and keeps the pair, then falls back to 1.
  run.shell.OpenBracket = "(";
  run.shell.CloseBracket = ")";
  run.menu.RedrawMode = kRedrawKeepPair;
  DrawMenu(m.pc, run.screen, run.shell, run.menu);
  EXPECT_EQ(PageText(m.pc.video, 0, 1, 1, 4), "+--+");
  EXPECT_EQ(run.shell.OpenBracket, "(");
  EXPECT_EQ(HighlightedText(4), "");
  EXPECT_EQ(run.menu.RedrawMode, kRedrawFromRow4);
}

TEST_F(DrawMenuTest, AfterASubMenuWasOpenedTheRowsBelowTheMenuAreBlanked) {
  m.pc.video.SetCursor(25, 1);
  m.pc.video.Write("old text");
  Show({"+--+", "| title", "+--+"});
  EXPECT_EQ(PageText(m.pc.video, 0, 25, 1, 8), "old text");

  run.shell.LoadState = 2;
  DrawMenu(m.pc, run.screen, run.shell, run.menu);
  EXPECT_EQ(PageRow(m.pc.video, 0, 25), std::string(80, ' '));
  EXPECT_EQ(PageAttr(m.pc.video, 0, 25, 1), Entry(10));
}

TEST_F(DrawMenuTest, ALineLongerThanTheRowIsCutAtColumn80) {
  const std::string megabyte_of_brackets = "|" + std::string(1 << 20, '<') + ">";
  Show({std::string(100, 'x'), "|  <A>", megabyte_of_brackets, "|  <B" + std::string(200, 'y') + "> far", "|"});
  EXPECT_EQ(PageRow(m.pc.video, 0, 1), std::string(80, 'x'));
  EXPECT_EQ(PageText(m.pc.video, 0, 2, 1, 4), "|  <");
  // Every "<" is bracketed by the ">" at the line's end: all but the first two columns.
  EXPECT_EQ(HighlightedText(3), std::string(78, '<'));
  EXPECT_EQ(HighlightedText(4), "B" + std::string(75, 'y'));
  EXPECT_EQ(PageText(m.pc.video, 0, 5, 1, 2), "| ");
}

TEST(BracketedKeys, GivesColumnAndLengthBetweenTheBrackets) {
  const std::vector<Highlight> keys = BracketedKeys("| <A> <BC> <> <D", '<', '>');
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].column, 4);
  EXPECT_EQ(keys[0].length, 1);
  EXPECT_EQ(keys[1].column, 8);
  EXPECT_EQ(keys[1].length, 2);
  EXPECT_EQ(keys[2].length, 0);
}

}  // namespace
}  // namespace qel::test
