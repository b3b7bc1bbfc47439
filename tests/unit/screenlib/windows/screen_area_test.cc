#include <gtest/gtest.h>

#include <ostream>

#include "tests/unit/screenlib/windows/frame_rig.h"
#include "screenlib/windows/frames.h"
#include "screenlib/windows/help_window.h"
#include "screenlib/windows/private/screen_area.h"
#include "screenlib/windows/window_stack.h"

namespace qel::frames_test {
namespace {

TEST(SaveArea, TakesTheCellsWithTheirSizesAndRestoreAreaPutsThemBackExactly) {
  FrameRig rig(Adapter::kEga);
  PaintPattern(rig.pc, 0);
  const std::string before = PageDump(rig.pc.video, 0);
  SaveBuffer buffer;
  SaveArea(rig.pc, rig.state, 3, 14, 24, 67, buffer);
  ASSERT_EQ(buffer.size(), 54u * 22u * 2u + 4u);  // 2380
  EXPECT_EQ(buffer[0], 53);
  EXPECT_EQ(buffer[1], 21);
  EXPECT_EQ(buffer[2], PatternChar(3, 14));
  EXPECT_EQ(buffer[3], PatternAttr(3, 14));
  EXPECT_EQ(buffer[2 + 2 * 54], PatternChar(4, 14));  // the second row follows the first

  DrawFrame(rig.pc, rig.state, "[ COLORS ]", {3, 14, 23, 65}, {BoxDouble, true, Color::kFrames, Color::kWindowText});
  ASSERT_NE(PageDump(rig.pc.video, 0), before);
  const int row = rig.pc.video.cursor_row(), col = rig.pc.video.cursor_col();
  RestoreArea(rig.pc, rig.state, 3, 14, buffer);
  EXPECT_EQ(PageDump(rig.pc.video, 0), before);
  EXPECT_EQ(rig.pc.video.cursor_row(), row);  // the copies leave the cursor alone
  EXPECT_EQ(rig.pc.video.cursor_col(), col);
}

TEST(SaveArea, CopiesPageZeroWhateverPageReceivesOutput) {
  FrameRig rig(Adapter::kEga);
  PaintPattern(rig.pc, 0);
  rig.pc.video.SetPages(1, 1);
  SaveBuffer buffer;
  SaveArea(rig.pc, rig.state, 1, 1, 1, 2, buffer);
  ASSERT_EQ(buffer.size(), 8u);
  EXPECT_EQ(buffer[2], PatternChar(1, 1));
  EXPECT_EQ(buffer[5], PatternAttr(1, 2));
}

struct RefusedCase {
  const char* name;
  Rect rect;
  const char* message;
};

std::ostream& operator<<(std::ostream& out, const RefusedCase& c) { return out << c.name; }

TEST(SaveArea, RefusesRectanglesOffTheScreenOrWithoutCellsAndKeepsTheBuffer) {
  const RefusedCase cases[] = {
      {"top 0", {0, 1, 5, 5}, ""},
      {"left 0", {1, 0, 5, 5}, ""},
      {"bottom past the screen", {1, 1, 26, 5}, ""},
      {"right past the screen", {1, 1, 5, 81}, ""},
      {"right before left", {3, 20, 10, 19}, "< Dimension Error! >"},
      {"bottom before top", {10, 20, 9, 30}, "< Dimension Error! >"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c);
    FrameRig rig(Adapter::kEga);
    SaveBuffer buffer = {7, 7, 7};
    SaveArea(rig.pc, rig.state, static_cast<int16_t>(c.rect.top), static_cast<int16_t>(c.rect.left),
             static_cast<int16_t>(c.rect.bottom), static_cast<int16_t>(c.rect.right), buffer);
    EXPECT_EQ(buffer, (SaveBuffer{7, 7, 7}));
    EXPECT_EQ(rig.state.StatusMessage, c.message);
  }
}

struct RestoreCase {
  const char* name;
  int top;
  int left;
  SaveBuffer buffer;
  bool changes;
};

std::ostream& operator<<(std::ostream& out, const RestoreCase& c) { return out << c.name; }

TEST(RestoreArea, WritesOnlyFromRowsOneTo24AndColumnsOneTo79AndOnlyWhatTheBufferHolds) {
  const SaveBuffer one_cell = {0, 0, 'X', 0x4E, 0, 0};
  const RestoreCase cases[] = {
      {"row 24, column 79", 24, 79, one_cell, true},
      {"row 25", 25, 1, one_cell, false},
      {"column 80", 1, 80, one_cell, false},
      {"row 0", 0, 1, one_cell, false},
      {"column 0", 1, 0, one_cell, false},
      {"empty buffer", 5, 5, {}, false},
      {"sizes only", 5, 5, {0, 0}, false},
      {"sizes larger than the cells held", 5, 5, {79, 24, 'X', 0x4E}, true},
  };
  for (const RestoreCase& c : cases) {
    SCOPED_TRACE(c);
    FrameRig rig(Adapter::kEga);
    PaintPattern(rig.pc, 0);
    const std::string before = PageDump(rig.pc.video, 0);
    RestoreArea(rig.pc, rig.state, static_cast<int16_t>(c.top), static_cast<int16_t>(c.left), c.buffer);
    if (!c.changes) {
      EXPECT_EQ(PageDump(rig.pc.video, 0), before);
      continue;
    }
    std::string expected = before;
    expected[static_cast<size_t>(CellOffset(c.top, c.left))] = 'X';
    expected[static_cast<size_t>(CellOffset(c.top, c.left) + 1)] = 0x4E;
    EXPECT_EQ(PageDump(rig.pc.video, 0), expected);
  }
}

TEST(RestoreArea, RunsOnAsPageMemoryDoesAndStopsAtTheEndOfThePage) {
  FrameRig rig(Adapter::kEga);
  PaintPattern(rig.pc, 0);
  SaveBuffer rows(2 + 3 * 80 * 2 + 2, 'Y');
  rows[0] = 79;
  rows[1] = 2;
  RestoreArea(rig.pc, rig.state, 24, 1, rows);  // the third row lies past row 25
  EXPECT_EQ(PageRow(rig.pc.video, 0, 24), std::string(80, 'Y'));
  EXPECT_EQ(PageRow(rig.pc.video, 0, 25), std::string(80, 'Y'));
  EXPECT_TRUE(IsPattern(rig.pc.video.page(0), 23, 80));

  SaveBuffer wide(2 + 10 * 2 + 2, 'Z');
  wide[0] = 9;
  wide[1] = 0;
  RestoreArea(rig.pc, rig.state, 5, 75, wide);  // columns 75-80, then row 6 columns 1-4
  EXPECT_EQ(PageText(rig.pc.video, 0, 5, 75, 6), "ZZZZZZ");
  EXPECT_EQ(PageText(rig.pc.video, 0, 6, 1, 4), "ZZZZ");
  EXPECT_TRUE(IsPattern(rig.pc.video.page(0), 6, 5));
}

TEST(ShadeRect, SetsAttributesOnPageZeroOnlyWithinTheScreen) {
  FrameRig rig(Adapter::kEga);
  PaintPattern(rig.pc, 0);
  ShadeRect(rig.pc, 24, 79, 27, 85, kShadowAttribute);
  const PageMemory& page = rig.pc.video.page(0);
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      SCOPED_TRACE(testing::Message() << "cell " << row << "," << col);
      EXPECT_EQ(page[CellOffset(row, col)], PatternChar(row, col));
      const bool shaded = row >= 24 && col >= 79;
      EXPECT_EQ(page[CellOffset(row, col) + 1], shaded ? kShadowAttribute : PatternAttr(row, col));
    }
  }
}

// Three windows opened one inside the other and closed in turn each bring
// back the screen their window covered.
TEST(WindowLevels, OpenAndCloseInStackOrder) {
  FrameRig rig(Adapter::kEga);
  PaintPattern(rig.pc, 0);
  const Rect windows[] = {{3, 14, 23, 65}, {5, 20, 12, 40}, {8, 30, 10, 75}};
  std::vector<std::string> screens;
  for (const Rect& w : windows) {
    screens.push_back(PageDump(rig.pc.video, 0));
    OpenWindowLevel(rig.pc, rig.state, rig.windows, 0, ShadowedArea(w));
    EXPECT_EQ(rig.windows.WindowDepth, static_cast<int16_t>(screens.size()));
    DrawFrame(rig.pc, rig.state, "[ HELP ]", w, {BoxDouble, true, Color::kFrames, Color::kWindowText});
  }
  EXPECT_FALSE(rig.windows.WindowStack[3][0].empty());
  EXPECT_TRUE(rig.windows.WindowStack[0][0].empty());
  for (int i = 2; i >= 0; --i) {
    SCOPED_TRACE(testing::Message() << "closing window " << i + 1);
    CloseWindowLevel(rig.pc, rig.state, rig.windows, 0, ShadowedArea(windows[i]));
    EXPECT_EQ(rig.windows.WindowDepth, i);
    EXPECT_EQ(PageDump(rig.pc.video, 0), screens[static_cast<size_t>(i)]);
  }
  EXPECT_TRUE(rig.state.StatusMessage.empty());
}

TEST(WindowLevels, PastTheTenthLevelNothingIsSavedButTheOuterLevelsStayInOrder) {
  FrameRig rig(Adapter::kEga);
  std::vector<std::string> screens;
  for (int level = 1; level <= 12; ++level) {
    PaintPattern(rig.pc, 0);
    ShadeRect(rig.pc, static_cast<int16_t>(level), 1, static_cast<int16_t>(level), 80,
              static_cast<uint8_t>(level));
    screens.push_back(PageDump(rig.pc.video, 0));
    OpenWindowLevel(rig.pc, rig.state, rig.windows, 0, {1, 1, 25, 80});
    EXPECT_EQ(rig.state.StatusMessage, level <= 10 ? "" : "< Dimension Error! >") << "level " << level;
  }
  EXPECT_EQ(rig.windows.WindowDepth, 12);
  PaintPattern(rig.pc, 0);
  const std::string innermost = PageDump(rig.pc.video, 0);
  for (int level = 12; level >= 1; --level) {
    CloseWindowLevel(rig.pc, rig.state, rig.windows, 0, {1, 1, 25, 80});
    const std::string expected = level > 10 ? innermost : screens[static_cast<size_t>(level - 1)];
    EXPECT_EQ(PageDump(rig.pc.video, 0), expected) << "closing level " << level;
  }
  EXPECT_EQ(rig.windows.WindowDepth, 0);
}

TEST(WindowLevels, ASlotOutsideTheTableIsRefusedWithTheMessage) {
  FrameRig rig(Adapter::kEga);
  for (const int16_t slot : {-1, 5}) {
    rig.state.StatusMessage.clear();
    OpenWindowLevel(rig.pc, rig.state, rig.windows, slot, {1, 1, 5, 5});
    EXPECT_EQ(rig.state.StatusMessage, "< Dimension Error! >") << "slot " << slot;
    CloseWindowLevel(rig.pc, rig.state, rig.windows, slot, {1, 1, 5, 5});
    EXPECT_EQ(rig.windows.WindowDepth, 0);
  }
}

}  // namespace
}  // namespace qel::frames_test
