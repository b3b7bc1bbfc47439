#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "tests/unit/screenlib/windows/frame_rig.h"
#include "screenlib/windows/frames.h"
#include "screenlib/windows/private/screen_area.h"

namespace qel::frames_test {
namespace {

// The steps of (3, 14)-(23, 65): from rows 12-14 and columns 38-42 (37.5
// rounds to the even 38), a row and two columns a side per step, each edge
// stopping at its target.
const Rect kColorScreenSteps[] = {
    {12, 38, 14, 42}, {11, 36, 15, 44}, {10, 34, 16, 46}, {9, 32, 17, 48}, {8, 30, 18, 50},
    {7, 28, 19, 52},  {6, 26, 20, 54},  {5, 24, 21, 56},  {4, 22, 22, 58}, {3, 20, 23, 60},
    {3, 18, 23, 62},  {3, 16, 23, 64},  {3, 14, 23, 65},
};
constexpr int kStepCount = sizeof(kColorScreenSteps) / sizeof(kColorScreenSteps[0]);

// Whether the screen is the patterned screen with step `r` drawn whole over
// it: complete border and fill in their entries, nothing else changed. The
// top row's characters between the corners are left out (they carry the
// title cut to the step).
bool IsWholeStep(const PageMemory& screen, const Rect& r, uint8_t border, uint8_t fill) {
  const std::string_view box = BoxDouble;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      if (!Inside(r, row, col)) {
        if (!IsPattern(screen, row, col)) return false;
        continue;
      }
      const bool inner = row > r.top && row < r.bottom && col > r.left + 1 && col < r.right - 1;
      std::optional<uint8_t> ch = ' ';
      if (row == r.top) ch = col == r.left ? Box(box, 1) : col == r.right ? Box(box, 3) : std::optional<uint8_t>();
      else if (row == r.bottom) ch = Box(box, col == r.left ? 9 : col == r.right ? 11 : 10);
      else if (col == r.left || col == r.right) ch = Box(box, 4);
      if (ch && screen[CellOffset(row, col)] != *ch) return false;
      if (screen[CellOffset(row, col) + 1] != (inner ? fill : border)) return false;
    }
  }
  return true;
}

// The step each presentation showed whole, or -1.
std::vector<int> StepsShown(const FrameRig& rig) {
  std::vector<int> steps;
  for (const PresentationLog::Presentation& p : rig.log.shown) {
    int step = -1;
    for (int k = 0; k < kStepCount && step < 0; ++k) {
      if (IsWholeStep(p.screen, kColorScreenSteps[k], rig.AttrOf(8), rig.AttrOf(9))) step = k + 1;
    }
    steps.push_back(step);
  }
  return steps;
}

std::vector<int> AllSteps() {
  std::vector<int> steps;
  for (int k = 1; k <= kStepCount; ++k) steps.push_back(k);
  return steps;
}

double TimerAt(int64_t micros) { return SecondsAtTick(TickOfDay(micros)); }

struct AdapterCase {
  const char* name;
  Adapter adapter;
  bool flipping;
};

std::ostream& operator<<(std::ostream& out, const AdapterCase& c) { return out << c.name; }

const AdapterCase kAdapters[] = {
    {"EGA, eight pages", Adapter::kEga, true},
    {"CGA, four pages", Adapter::kCga, true},
    {"mono, one page", Adapter::kMono, false},
};

TEST(ExplodeFrame, ShowsEveryStepWholeAtLeastATenthApartThenTheFrameOnPageZero) {
  for (const AdapterCase& c : kAdapters) {
    SCOPED_TRACE(c);
    FrameRig rig(c.adapter);
    PaintPattern(rig.pc, 0);
    rig.pc.video.SetPages(0, 0);
    const DrawnFrame drawn = ExplodeFrame(rig.pc, rig.state, rig.timing, "[ COLORS ]", {3, 14, 23, 65},
                                          {BoxDouble, true, Color::kSystemReturn, kLeaveInside});

    EXPECT_EQ(drawn.style.border, Color::kFrames);
    EXPECT_EQ(drawn.style.interior, Color::kWindowText);
    EXPECT_EQ(StepsShown(rig), AllSteps());
    for (size_t i = 0; i < rig.log.shown.size(); ++i) {
      const PresentationLog::Presentation& p = rig.log.shown[i];
      // Step k is drawn on page 0 when k is odd, on page 1 when even; the
      // last one is on page 0.
      EXPECT_EQ(p.shown_page, c.flipping ? static_cast<int>(i % 2) : 0) << "step " << i + 1;
      if (i > 0) {
        EXPECT_GE(ElapsedSince(TimerAt(rig.log.shown[i - 1].micros), TimerAt(p.micros)), 0.1)
            << "step " << i + 1;
      }
    }

    EXPECT_EQ(rig.pc.video.output_page(), 0);
    EXPECT_EQ(rig.pc.video.shown_page(), 0);
    EXPECT_EQ(PageText(rig.pc.video, 0, 3, 35, 10), "[ COLORS ]");
    EXPECT_EQ(PageAttr(rig.pc.video, 0, 24, 16), kShadowAttribute);  // the final frame's shadow
    EXPECT_EQ(PageAttr(rig.pc.video, 0, 10, 67), kShadowAttribute);
    EXPECT_EQ(rig.pc.video.cursor_row(), 4);
    EXPECT_EQ(rig.pc.video.cursor_col(), 16);
    EXPECT_FALSE(rig.pc.video.cursor_visible());
  }
}

TEST(ExplodeFrame, KeepsEntriesGivenAndReturnsTheFittedFrame) {
  FrameRig rig(Adapter::kEga);
  const DrawnFrame drawn =
      ExplodeFrame(rig.pc, rig.state, rig.timing, "", {0, 0, 0, 0}, {"short", false, Color::kMenu, Color::kText});
  EXPECT_EQ(drawn.style.border, Color::kMenu);
  EXPECT_EQ(drawn.style.interior, Color::kText);
  EXPECT_EQ(drawn.style.box, BoxSingle);
  EXPECT_EQ(drawn.frame.top, 1);
  EXPECT_EQ(drawn.frame.left, 1);
  EXPECT_EQ(drawn.frame.bottom, 25);
  EXPECT_EQ(drawn.frame.right, 80);
  EXPECT_EQ(PageAttr(rig.pc.video, 0, 1, 1), rig.AttrOf(1));
  EXPECT_EQ(PageAttr(rig.pc.video, 0, 2, 3), rig.AttrOf(4));
  EXPECT_EQ(rig.pc.video.page(0)[CellOffset(25, 80)], Box(BoxSingle, 11));
}

TEST(ExplodeFramePaged, GrowsTheSameStepsAndEndsWithARightShadowOnPageZero) {
  for (const AdapterCase& c : kAdapters) {
    SCOPED_TRACE(c);
    FrameRig rig(c.adapter);
    PaintPattern(rig.pc, 0);
    ExplodeFramePaged(rig.pc, rig.state, rig.timing, "", {3, 14, 23, 65},
                      {BoxDouble, false, Color::kFrames, Color::kWindowText});

    // The last step is the final frame; nothing is drawn after the last
    // pause but the shadow.
    EXPECT_EQ(StepsShown(rig), AllSteps());
    EXPECT_EQ(rig.pc.video.shown_page(), 0);
    EXPECT_EQ(rig.pc.video.output_page(), 0);
    const PageMemory& page = rig.pc.video.page(0);
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 1; col <= kColumns; ++col) {
        const bool shaded = Inside({4, 66, 23, 67}, row, col) || Inside({24, 16, 24, 67}, row, col);
        if (Inside({3, 14, 23, 65}, row, col)) continue;
        SCOPED_TRACE(testing::Message() << "cell " << row << "," << col);
        EXPECT_EQ(page[CellOffset(row, col)], PatternChar(row, col));
        EXPECT_EQ(page[CellOffset(row, col) + 1], shaded ? kShadowAttribute : PatternAttr(row, col));
      }
    }
    // Where the last step's bottom row left it.
    EXPECT_EQ(rig.pc.video.cursor_row(), 23);
    EXPECT_EQ(rig.pc.video.cursor_col(), 66);
  }
}

TEST(ExplodeFramePaged, NeitherClampsNorMendsAShortBoxSetNorFailsAtTheEdge) {
  FrameRig rig(Adapter::kEga);
  ExplodeFramePaged(rig.pc, rig.state, rig.timing, "[ EDIT HELP WINDOW ]", {15, 4, 25, 79},
                    {"ab", false, Color::kSystemReturn, Color::kSystemReturn});
  // Missing positions are blanks; the shadow stops at the screen's edges.
  EXPECT_EQ(PageText(rig.pc.video, 0, 15, 77, 3), "bb ");
  EXPECT_EQ(PageText(rig.pc.video, 0, 16, 4, 2), "  ");
  EXPECT_EQ(PageAttr(rig.pc.video, 0, 16, 80), kShadowAttribute);
  EXPECT_EQ(PageAttr(rig.pc.video, 0, 25, 80), kShadowAttribute);
}

}  // namespace
}  // namespace qel::frames_test
