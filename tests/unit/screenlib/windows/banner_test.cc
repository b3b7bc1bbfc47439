#include <gtest/gtest.h>

#include <ostream>

#include "tests/unit/screenlib/windows/frame_rig.h"
#include "screenlib/windows/frames.h"
#include "tests/support/virtual_time.h"

namespace qel::frames_test {
namespace {

struct BannerCase {
  const char* name;
  BannerKind kind;
  Rect frame;
  std::string title;
  int title_column;
  int64_t micros;  // time of day on 20 December 2026, a Sunday
  std::string time;
};

std::ostream& operator<<(std::ostream& out, const BannerCase& c) { return out << c.name; }

using test::kSecond;

TEST(DrawBanner, WritesTitleDateAndTimeAndTheMainFrameOfItsKind) {
  const BannerCase cases[] = {
      {"calendar month display", BannerKind::kTitleOnly, {1, 1, 5, 80}, "QelCalendar", 36, 10 * 3600 * kSecond, "10:00:00"},
      {"calendar start", BannerKind::kWithTemplateRows, {1, 1, 5, 80}, "QelCalendar", 36, (9 * 3600 + 5 * 60 + 7) * kSecond, "09:05:07"},
      {"DOS commands page", BannerKind::kWithMainFrame, {1, 1, 24, 80}, "Thirteen char", 34, (23 * 3600 + 59 * 60 + 59) * kSecond,
       "23:59:59"},
      // The title's column counts from the screen's edge, not from left.
      {"narrow", BannerKind::kWithTemplateRows, {1, 5, 8, 60}, "QelCalendar", 24, 0, "00:00:00"},
  };
  for (const BannerCase& c : cases) {
    SCOPED_TRACE(c);
    FrameRig rig(Adapter::kEga);
    rig.clock.Set({2026, 12, 20, c.micros});
    PaintPattern(rig.pc, 0);
    rig.windows.ScreenLines[0] = c.title;
    const std::string_view box = BoxDouble;
    DrawBanner(rig.pc, rig.state, rig.windows, c.kind, c.frame, {box, false, Color::kFrames, Color::kWindowText});
    const Video& video = rig.pc.video;
    const int width = c.frame.right - c.frame.left + 1;

    EXPECT_EQ(PageText(video, 0, 2, c.title_column, static_cast<int>(c.title.size())), c.title);
    EXPECT_EQ(PageAttr(video, 0, 2, c.title_column), rig.AttrOf(7));
    EXPECT_EQ(PageText(video, 0, 2, c.frame.left + 4, 15), "Sunday  20DEC26");
    EXPECT_EQ(PageText(video, 0, 2, c.frame.right - 12, 8), c.time);
    EXPECT_EQ(PageAttr(video, 0, 2, c.frame.right - 12), rig.AttrOf(7));
    EXPECT_EQ(rig.windows.TodayDay, 20);
    EXPECT_EQ(rig.windows.TodayMonth, 12);
    EXPECT_EQ(rig.windows.TodayYear, 2026);
    EXPECT_FALSE(video.cursor_visible());

    const int left_col = c.frame.left;
    const int right_col = c.frame.right;
    EXPECT_EQ(video.page(0)[CellOffset(1, left_col)], Box(box, 1));
    if (c.kind == BannerKind::kTitleOnly) {
      EXPECT_EQ(video.page(0)[CellOffset(3, left_col)], Box(box, 9));
      EXPECT_EQ(video.page(0)[CellOffset(3, right_col)], Box(box, 11));
      EXPECT_TRUE(IsPattern(video.page(0), 4, left_col));
    } else {
      EXPECT_EQ(video.page(0)[CellOffset(3, left_col)], Box(box, 12));
      EXPECT_EQ(video.page(0)[CellOffset(3, right_col)], Box(box, 14));
      EXPECT_EQ(video.page(0)[CellOffset(3, left_col + 1)], Box(box, 2));
      EXPECT_EQ(video.page(0)[CellOffset(c.frame.bottom, left_col)], Box(box, 9));
      EXPECT_EQ(video.page(0)[CellOffset(c.frame.bottom, right_col)], Box(box, 11));
    }

    if (c.kind == BannerKind::kWithTemplateRows) {
      const auto row = [&box, width](int first, int middle, int last, int edge) {
        std::string text(box.substr(static_cast<size_t>(first - 1), static_cast<size_t>(edge)));
        text += std::string(static_cast<size_t>(width - 2 * edge), box[static_cast<size_t>(middle - 1)]);
        text += box.substr(static_cast<size_t>(last - 1), static_cast<size_t>(edge));
        return text;
      };
      EXPECT_EQ(rig.windows.ScreenLines[1], row(1, 2, 3, 1));
      EXPECT_EQ(rig.windows.ScreenLines[2], row(4, 6, 7, 2));
      EXPECT_EQ(rig.windows.ScreenLines[3], row(9, 10, 11, 1));
      EXPECT_EQ(rig.windows.ScreenLines[4], row(12, 13, 14, 1));
    } else {
      for (int i = 1; i <= 4; ++i) EXPECT_TRUE(rig.windows.ScreenLines[static_cast<size_t>(i)].empty());
    }
  }
}

TEST(DrawBanner, ReturnsTheFittedFrame) {
  FrameRig rig(Adapter::kEga);
  const DrawnFrame drawn = DrawBanner(rig.pc, rig.state, rig.windows, BannerKind::kWithMainFrame, {0, 0, 0, 0},
                                      {"x", false, Color::kMenu, Color::kMenu});
  EXPECT_EQ(drawn.frame.top, 1);
  EXPECT_EQ(drawn.frame.left, 1);
  EXPECT_EQ(drawn.frame.bottom, 25);
  EXPECT_EQ(drawn.frame.right, 80);
  EXPECT_EQ(drawn.style.box, BoxSingle);
  EXPECT_EQ(rig.pc.video.page(0)[CellOffset(25, 80)], Box(BoxSingle, 11));
}

}  // namespace
}  // namespace qel::frames_test
