/*
 * Checks that a screen is composed on the draw page and ends up on page 0. The page numbers come
 * from the video type or from a probe of the adapter, then BeginComposing, the writing and
 * ShowComposed follow in that order. The composing tests read the text back from page 0, whichever
 * page it was drawn on.
 */
#include "screenlib/screen/screen_pages.h"

#include <gtest/gtest.h>

#include "platform/machine/scripted_console.h"
#include "tests/support/test_machine.h"

namespace qel {
namespace {

using testing_support::TestMachine;

TEST(PagesForVideoType, MonoDrawsOnPageZeroEveryOtherTypeOnPageOne) {
  const struct {
    const char* type;
    int16_t draw;
  } cases[] = {{"MONO", 0}, {"CGA", 1}, {"EGA", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    ScreenState state;
    state.VideoType = c.type;
    // Neither expected page is 5, so a field left unwritten fails the test.
    CalendarPages pages{5, 5};
    PagesForVideoType(state, pages);
    EXPECT_EQ(pages.DrawPage, c.draw);
    EXPECT_EQ(pages.ShowPage, 0);
  }
}

TEST(Composing, DrawsOnPageOneUnseenThenShowsItOnPageZeroInOneStep) {
  TestMachine m(Adapter::kEga);
  ScreenState state;
  const CalendarPages pages{1, 0};
  BeginComposing(m.pc, pages);
  m.pc.video.Write("month display");
  EXPECT_EQ(m.pc.video.shown_page(), 0);
  // Still 13 blanks after the write: the text went to page 1.
  EXPECT_EQ(PageText(m.pc.video, 0, 1, 1, 13), std::string(13, ' '));
  ShowComposed(m.pc, state);
  EXPECT_EQ(PageText(m.pc.video, 0, 1, 1, 13), "month display");
  EXPECT_EQ(m.pc.video.output_page(), 0);
  EXPECT_EQ(m.pc.video.shown_page(), 0);
}

TEST(Composing, OnMonoEverythingIsDrawnOnPageZeroAndNothingCopied) {
  TestMachine m(Adapter::kMono);
  ScreenState state;
  state.VideoType = "MONO";
  CalendarPages pages{3, 3};
  ProbePages(m.pc, pages);
  EXPECT_EQ(pages.DrawPage, 0);
  BeginComposing(m.pc, pages);
  m.pc.video.Write("month display");
  ShowComposed(m.pc, state);
  EXPECT_EQ(PageText(m.pc.video, 0, 1, 1, 13), "month display");
}

TEST(Composing, ATypeTheAdapterCannotShowLeavesOutputOnPageZero) {
  // A monochrome adapter told it is an EGA on the colour screen.
  TestMachine m(Adapter::kMono);
  ScreenState state;
  state.VideoType = "EGA";
  CalendarPages pages;
  PagesForVideoType(state, pages);
  // DrawPage is 1 here because it follows the type, not the adapter, yet the text must still reach
  // page 0.
  BeginComposing(m.pc, pages);
  m.pc.video.Write("month display");
  ShowComposed(m.pc, state);
  EXPECT_EQ(PageText(m.pc.video, 0, 1, 1, 13), "month display");
  EXPECT_EQ(m.pc.video.shown_page(), 0);
}

}  // namespace
}  // namespace qel
