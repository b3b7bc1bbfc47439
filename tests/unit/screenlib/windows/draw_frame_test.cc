#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tests/unit/screenlib/windows/frame_rig.h"
#include "screenlib/windows/frames.h"
#include "screenlib/windows/private/screen_area.h"

namespace qel::frames_test {
namespace {

struct FitCase {
  const char* name;
  Rect given;
  std::string box;
  Rect fitted;
  std::string_view fitted_box;
};

std::ostream& operator<<(std::ostream& out, const FitCase& c) { return out << c.name; }

TEST(DrawFrame, ReturnsTheRectangleAndBoxSetItDrew) {
  const FitCase cases[] = {
      {"all zero is the whole screen", {0, 0, 0, 0}, std::string(BoxDouble), {1, 1, 25, 80}, BoxDouble},
      {"off every edge", {-3, -7, 30, 200}, std::string(BoxDouble), {1, 1, 25, 80}, BoxDouble},
      {"on the screen", {3, 14, 23, 65}, std::string(BoxDouble), {3, 14, 23, 65}, BoxDouble},
      {"right and bottom of 1 stay", {1, 1, 1, 1}, std::string(BoxDouble), {1, 1, 1, 1}, BoxDouble},
      {"short box set", {2, 2, 6, 20}, "+-+|", {2, 2, 6, 20}, BoxSingle},
      {"empty box set", {2, 2, 6, 20}, "", {2, 2, 6, 20}, BoxSingle},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c);
    FrameRig rig(Adapter::kEga);
    const DrawnFrame drawn =
        DrawFrame(rig.pc, rig.state, "", c.given, {c.box, false, Color::kFrames, Color::kWindowText});
    EXPECT_EQ(drawn.frame.top, c.fitted.top);
    EXPECT_EQ(drawn.frame.left, c.fitted.left);
    EXPECT_EQ(drawn.frame.bottom, c.fitted.bottom);
    EXPECT_EQ(drawn.frame.right, c.fitted.right);
    EXPECT_EQ(drawn.style.box, c.fitted_box);
    if (c.fitted.bottom > c.fitted.top) {
      const PageMemory& page = rig.pc.video.page(0);
      EXPECT_EQ(page[CellOffset(c.fitted.top, c.fitted.left)], Box(c.fitted_box, 1));
      EXPECT_EQ(page[CellOffset(c.fitted.bottom, c.fitted.right)], Box(c.fitted_box, 11));
      EXPECT_EQ(rig.pc.video.cursor_row(), c.fitted.top + 1);
      EXPECT_EQ(rig.pc.video.cursor_col(), c.fitted.left + 2);
    }
    EXPECT_FALSE(rig.pc.video.cursor_visible());
  }
}

TEST(DrawFrame, DrawsBorderBlanksAndFillInTheirEntriesAroundTheTitle) {
  FrameRig rig(Adapter::kEga);
  PaintPattern(rig.pc, 0);
  const std::string_view box = BoxDouble;
  const Rect frame{3, 14, 23, 65};
  DrawFrame(rig.pc, rig.state, "[ COLORS ]", frame, {box, false, Color::kFrames, Color::kWindowText});

  const PageMemory& page = rig.pc.video.page(0);
  const std::string title = "[ COLORS ]";
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      SCOPED_TRACE(testing::Message() << "cell " << row << "," << col);
      if (!Inside(frame, row, col)) {
        EXPECT_TRUE(IsPattern(page, row, col));
        continue;
      }
      const bool fill = row > 3 && row < 23 && col >= 16 && col <= 63;
      uint8_t expected = ' ';
      if (row == 3 && col >= 35 && col < 45) expected = static_cast<uint8_t>(title[col - 35]);
      else if (row == 3) expected = Box(box, col == 14 ? 1 : col == 65 ? 3 : 2);
      else if (row == 23) expected = Box(box, col == 14 ? 9 : col == 65 ? 11 : 10);
      else if (col == 14 || col == 65) expected = Box(box, 4);
      EXPECT_EQ(page[CellOffset(row, col)], expected);
      EXPECT_EQ(page[CellOffset(row, col) + 1], rig.AttrOf(fill ? 9 : 8));
    }
  }
}

struct TitleCase {
  int left;
  int right;
  std::string title;
  int column;
  std::string shown;
};

std::ostream& operator<<(std::ostream& out, const TitleCase& c) {
  return out << "columns " << c.left << "-" << c.right << " title \"" << c.title << "\"";
}

TEST(DrawFrame, CentresTheTitleAndCutsItToTheInnerWidth) {
  std::string sixty;
  for (int i = 0; i < 6; ++i) sixty += "0123456789";
  const TitleCase cases[] = {
      {14, 65, "[ COLORS ]", 35, "[ COLORS ]"},           // inner width 48
      {10, 33, sixty, 12, "01234567890123456789"},  // inner width 20
      {10, 33, "ab", 21, "ab"},                            // (20 - 2) / 2 = 9 columns in
      {10, 34, "ab", 21, "ab"},                            // (21 - 2) / 2 rounds down
      {10, 33, std::string(20, 'x'), 12, std::string(20, 'x')},
      {10, 14, "ab", 12, "a"},                             // inner width 1
  };
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(c);
    FrameRig rig(Adapter::kEga);
    const std::string_view box = BoxSingle;
    const Rect frame{5, static_cast<int16_t>(c.left), 9, static_cast<int16_t>(c.right)};
    DrawFrame(rig.pc, rig.state, c.title, frame, {box, false, Color::kFrames, Color::kWindowText});
    std::string expected_row(1, static_cast<char>(Box(box, 1)));
    expected_row += std::string(static_cast<size_t>(c.right - c.left - 1), static_cast<char>(Box(box, 2)));
    expected_row += static_cast<char>(Box(box, 3));
    expected_row.replace(static_cast<size_t>(c.column - c.left), c.shown.size(), c.shown);
    EXPECT_EQ(PageText(rig.pc.video, 0, 5, c.left, c.right - c.left + 1), expected_row);
  }
}

TEST(DrawFrame, InteriorEntryZeroLeavesTheInsideAsItWas) {
  FrameRig rig(Adapter::kEga);
  PaintPattern(rig.pc, 0);
  const std::string_view box = BoxSingle;
  DrawFrame(rig.pc, rig.state, "", {5, 10, 12, 40}, {box, false, Color::kFrames, kLeaveInside});
  const PageMemory& page = rig.pc.video.page(0);
  for (int row = 6; row <= 11; ++row) {
    SCOPED_TRACE(testing::Message() << "row " << row);
    for (int col = 12; col <= 38; ++col) EXPECT_TRUE(IsPattern(page, row, col)) << "column " << col;
    for (int col : {11, 39}) {
      EXPECT_EQ(page[CellOffset(row, col)], ' ');
      EXPECT_EQ(page[CellOffset(row, col) + 1], rig.AttrOf(8));
    }
    EXPECT_EQ(page[CellOffset(row, 10)], Box(box, 4));
    EXPECT_EQ(page[CellOffset(row, 40)], Box(box, 8));
  }
}

struct ShadowCase {
  const char* name;
  Rect frame;
  int16_t shadow;
  std::vector<Rect> shaded;
};

std::ostream& operator<<(std::ostream& out, const ShadowCase& c) { return out << c.name; }

TEST(DrawFrame, ShadowShadesAttributesBesideAndBelowTheFrame) {
  const ShadowCase cases[] = {
      {"right half", {5, 50, 10, 79}, 1, {{6, 48, 10, 49}, {11, 48, 11, 77}}},
      {"just right of the middle", {5, 41, 10, 60}, 1, {{6, 39, 10, 40}, {11, 39, 11, 58}}},
      {"left half", {5, 10, 10, 60}, 1, {{6, 61, 10, 62}, {11, 12, 11, 62}}},
      {"middle column is the left half", {5, 40, 10, 60}, 1, {{6, 61, 10, 62}, {11, 42, 11, 62}}},
      {"one column to the edge", {5, 1, 10, 79}, 1, {{6, 80, 10, 80}, {11, 3, 11, 80}}},
      {"at the right edge", {5, 20, 10, 80}, 1, {{11, 22, 11, 80}}},
      {"reaching row 25", {20, 10, 25, 30}, 1, {{21, 31, 25, 32}}},
      {"any flag not 0", {5, 10, 10, 60}, -1, {{6, 61, 10, 62}, {11, 12, 11, 62}}},
      {"flag 0", {5, 10, 10, 60}, 0, {}},
  };
  for (const ShadowCase& c : cases) {
    SCOPED_TRACE(c);
    FrameRig rig(Adapter::kEga);
    PaintPattern(rig.pc, 0);
    DrawFrame(rig.pc, rig.state, "", c.frame, {BoxDouble, c.shadow != 0, Color::kFrames, Color::kWindowText});
    const PageMemory& page = rig.pc.video.page(0);
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 1; col <= kColumns; ++col) {
        if (Inside(c.frame, row, col)) continue;
        bool shaded = false;
        for (const Rect& r : c.shaded) shaded = shaded || Inside(r, row, col);
        SCOPED_TRACE(testing::Message() << "cell " << row << "," << col);
        EXPECT_EQ(page[CellOffset(row, col)], PatternChar(row, col));
        EXPECT_EQ(page[CellOffset(row, col) + 1], shaded ? kShadowAttribute : PatternAttr(row, col));
      }
    }
  }
}

}  // namespace
}  // namespace qel::frames_test
