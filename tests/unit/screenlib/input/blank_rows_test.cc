/*
 * Blanks parts of a screen filled with # signs, then checks which cells became spaces, in which
 * colour, and where the cursor ended. MarkScreen prepares the page, one blanking routine runs on
 * it, and PageRow and PageAttr read page 0 back. The routines differ in how they leave the cursor:
 * FillToWidth keeps its place, ClearRows puts it back but hidden, and ClearRowsHome shows it at
 * the first cleared row. Expected colours are looked up in the ColorTable of the rig's
 * ScreenState.
 */
#include "screenlib/input/blank_rows.h"

#include <gtest/gtest.h>

#include "platform/machine/scripted_console.h"
#include "tests/unit/screenlib/input/prompt_rig.h"
#include "screenlib/color/color_select.h"

namespace qel {
namespace {

// Every cell marked, so that what is blanked shows.
void MarkScreen(PromptRig& rig) {
  rig.m.pc.video.SetAttribute(0x70);
  rig.m.pc.video.Clear();
  for (int row = 1; row <= kRows; ++row) {
    // Set anew for each row, so the marks do not depend on where writing a full row leaves the
    // cursor.
    rig.m.pc.video.SetCursor(row, 1);
    rig.m.pc.video.Write(std::string(kColumns, '#'));
  }
}

// The whole row is spelled out, so cells that must survive are checked along with the blanked
// ones. Columns 70 to 80, both included, are 11 cells, which leaves 69 marks.
struct FillCase {
  int16_t width;
  int col;
  std::string row_after;  // row 5
};

void PrintTo(const FillCase& c, std::ostream* os) {
  *os << "width " << c.width << " from column " << c.col;
}

TEST(FillToWidth, BlanksFromTheCursorToTheWidthAndLeavesTheCursor) {
  const FillCase cases[] = {
      {80, 70, std::string(69, '#') + std::string(11, ' ')},
      {80, 1, std::string(80, ' ')},
      {80, 79, std::string(78, '#') + "  "},
      {80, 80, std::string(80, '#')},  // at the width nothing is written
      {40, 30, std::string(29, '#') + std::string(11, ' ') + std::string(40, '#')},
      {40, 50, std::string(80, '#')},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    PromptRig rig;
    MarkScreen(rig);
    rig.m.pc.video.SetCursor(5, c.col);
    FillToWidth(rig.m.pc, rig.state, c.width, Color::kBlock);
    EXPECT_EQ(PageRow(rig.m.pc.video, 0, 5), c.row_after);
    // With the cursor at or past the width nothing is written, so there is no fill colour to
    // compare.
    if (c.col < c.width) {
      EXPECT_EQ(PageAttr(rig.m.pc.video, 0, 5, c.col), ColorAttribute(rig.state.ColorTable[3]));
    }
    EXPECT_EQ(PageRow(rig.m.pc.video, 0, 6), std::string(80, '#'));
    EXPECT_EQ(rig.m.pc.video.cursor_row(), 5);
    EXPECT_EQ(rig.m.pc.video.cursor_col(), c.col);
  }
}

// The expected rows are those left after clipping to the screen. The pair 0 and -1 contains no
// row, so the comparison in the test then expects no blanked row.
struct ClearCase {
  int16_t width;
  int16_t first;
  int16_t last;
  int blank_from;  // rows blanked, on the screen
  int blank_to;
};

void PrintTo(const ClearCase& c, std::ostream* os) {
  *os << "width " << c.width << " rows " << c.first << "-" << c.last;
}

// A range is cut to rows 1 to 25: -5 to 3 clears 1 to 3, and 24 to 32000 clears 24 and 25. When
// the first row is greater than the last, as in 7 to 6, nothing is cleared.
const ClearCase kClearCases[] = {
    {80, 11, 25, 11, 25},    {80, 4, 4, 4, 4}, {80, 7, 6, 0, -1},  // none
    {80, -5, 3, 1, 3},  // rows off the screen are skipped
    {80, 24, 32000, 24, 25}, {40, 1, 2, 1, 2},
};

TEST(ClearRows, BlanksWholeRowsAndPutsTheCursorBackHidden) {
  for (const ClearCase& c : kClearCases) {
    SCOPED_TRACE(testing::PrintToString(c));
    PromptRig rig;
    MarkScreen(rig);
    rig.m.pc.video.SetCursor(9, 33);
    // Shown on purpose, so that the hidden cursor at the end comes from ClearRows, even in the
    // case that clears no row.
    rig.m.pc.video.SetCursorVisible(true);
    ClearRows(rig.m.pc, rig.state, c.width, c.first, c.last, Color::kPlain);
    for (int row = 1; row <= kRows; ++row) {
      const bool blanked = row >= c.blank_from && row <= c.blank_to;
      // A width of 40 clears only the left half, so the 40 columns to its right must still hold
      // their marks.
      const std::string expected = blanked
                                       ? std::string(c.width, ' ') + std::string(80 - c.width, '#')
                                       : std::string(80, '#');
      EXPECT_EQ(PageRow(rig.m.pc.video, 0, row), expected) << "row " << row;
    }
    EXPECT_EQ(rig.m.pc.video.cursor_row(), 9);
    EXPECT_EQ(rig.m.pc.video.cursor_col(), 33);
    EXPECT_FALSE(rig.m.pc.video.cursor_visible());
  }
}

TEST(ClearRowsHome, EndsWithTheCursorShownAtTheFirstRow) {
  PromptRig rig;
  MarkScreen(rig);
  rig.m.pc.video.SetCursor(9, 33);
  ClearRowsHome(rig.m.pc, rig.state, 80, 12, 14, Color::kPlain);
  EXPECT_EQ(PageRow(rig.m.pc.video, 0, 13), std::string(80, ' '));
  EXPECT_EQ(PageAttr(rig.m.pc.video, 0, 13, 1), ColorAttribute(rig.state.ColorTable[10]));
  // The starting place, row 9 column 33, is not restored here: the cursor goes to column 1 of the
  // first cleared row.
  EXPECT_EQ(rig.m.pc.video.cursor_row(), 12);
  EXPECT_EQ(rig.m.pc.video.cursor_col(), 1);
  EXPECT_TRUE(rig.m.pc.video.cursor_visible());
  EXPECT_EQ(rig.m.pc.video.cursor_start_line(), 5);
  EXPECT_EQ(rig.m.pc.video.cursor_end_line(), 7);
}

}  // namespace
}  // namespace qel
