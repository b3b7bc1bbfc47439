/*
 * Starts the menu and calendar screens on machines with different adapters and checks what the
 * start leaves in the shared state, the palette registers and the video pages. Most tests spoil
 * the state or the pages first, so a value that the start fails to write shows up. The table of
 * adapters serves both kinds of start, which differ in the attribute they clear with. A restart is
 * checked separately, because it must follow the video type in force instead of detecting one.
 */
#include "screenlib/screen/screen_setup.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/machine/scripted_console.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/color/palette.h"
#include "tests/support/palette_registers.h"
#include "tests/support/test_machine.h"

namespace qel {
namespace {

using testing_support::RegistersOf;
using testing_support::TestMachine;

// Something on every page, so that the clearing shows.
void Scribble(TestMachine& m) {
  // Output goes through all the adapter's pages while page 0 stays the shown one.
  for (int page = 0; page < m.pc.video.page_count(); ++page) {
    m.pc.video.SetPages(page, 0);
    m.pc.video.SetAttribute(0x4F);
    m.pc.video.SetCursor(10, 10);
    m.pc.video.Write("left over");
  }
  // Output returns to page 0 with a conspicuous attribute in force, which calendar_clear in the
  // table below depends on.
  m.pc.video.SetPages(0, 0);
  m.pc.video.SetAttribute(0x4E);  // yellow on red in force
}

// What one adapter must lead to. The pointer to member picks its default colours out of
// ColorDefaults, so one loop can check every adapter.
struct AdapterCase {
  Adapter adapter;
  const char* video_type;
  double page_count;
  ColorEntry ColorDefaults::*defaults;
  bool palette_loaded;
  int16_t draw_page;       // calendar
  uint8_t calendar_clear;  // attribute of the calendar's cleared screen, after yellow on red
};

void PrintTo(const AdapterCase& c, std::ostream* os) { *os << c.video_type; }

// The low four bits of an attribute are the text colour and the next three the background.
// Scribble leaves 0x4E, 14 on 4; clearing to 0x0E keeps the 14 and sets the background to 0, while
// 0x57 is 7 on 5.
const AdapterCase kAdapters[] = {
    {Adapter::kEga, "EGA", 8, &ColorDefaults::ega, true, 1, 0x57},
    {Adapter::kCga, "CGA", 4, &ColorDefaults::cga, false, 1, 0x0E},  // text colour kept, on black
    {Adapter::kMono, "MONO", 1, &ColorDefaults::mono, false, 0, 0x0E},
};

TEST(StartMenuScreen, FindsTheDisplayLoadsItsColoursAndClearsPageZero) {
  for (const AdapterCase& c : kAdapters) {
    SCOPED_TRACE(testing::PrintToString(c));
    TestMachine m(c.adapter);
    Scribble(m);
    ScreenState state;
    // A wrong width, so that the 80 expected below has to come from the start.
    state.ScreenWidth = 40;
    StartMenuScreen(m.pc, state);
    EXPECT_EQ(state.VideoType, c.video_type);
    EXPECT_EQ(state.PageCount, c.page_count);
    EXPECT_EQ(state.ColorSwitch, c.adapter != Adapter::kMono);
    EXPECT_EQ(state.ColorTable, ColorSet(c.defaults));
    EXPECT_EQ(state.ScreenWidth, 80);
    EXPECT_EQ(state.ScreenHeight, 25);
    EXPECT_EQ(m.pc.video.palette(), c.palette_loaded ? RegistersOf(kBuiltInPalettes[3]) : kDefaultEgaPalette);
    EXPECT_EQ(m.pc.video.output_page(), 0);
    EXPECT_EQ(m.pc.video.shown_page(), 0);
    EXPECT_EQ(PageText(m.pc.video, 0, 10, 10, 9), std::string(9, ' '));
    // The menu clears to 7 on 0 on every adapter and, unlike the calendar, keeps nothing of the
    // colour in force.
    EXPECT_EQ(PageAttr(m.pc.video, 0, 10, 10), 0x07);
    EXPECT_TRUE(state.MouseInitialised);
    EXPECT_TRUE(state.VideoDetected);
  }
}

TEST(StartCalendarScreen, ProbesThePagesAndClearsOnDarkBlueOnAnEga) {
  for (const AdapterCase& c : kAdapters) {
    SCOPED_TRACE(testing::PrintToString(c));
    TestMachine m(c.adapter);
    Scribble(m);
    ScreenState state;
    CalendarPages pages{7, 7};
    StartCalendarScreen(m.pc, state, pages);
    EXPECT_EQ(state.VideoType, c.video_type);
    EXPECT_EQ(state.PageCount, c.page_count);
    EXPECT_EQ(state.ColorTable, ColorSet(c.defaults));
    EXPECT_EQ(pages.DrawPage, c.draw_page);
    EXPECT_EQ(pages.ShowPage, 0);
    EXPECT_EQ(m.pc.video.palette(), c.palette_loaded ? RegistersOf(kBuiltInPalettes[3]) : kDefaultEgaPalette);
    EXPECT_EQ(m.pc.video.output_page(), 0);
    EXPECT_EQ(m.pc.video.shown_page(), 0);
    EXPECT_EQ(PageText(m.pc.video, 0, 10, 10, 9), std::string(9, ' '));
    EXPECT_EQ(PageAttr(m.pc.video, 0, 10, 10), c.calendar_clear);
    // The bottom right corner, to show that the clearing covers all 25 rows of 80 columns.
    EXPECT_EQ(PageAttr(m.pc.video, 0, 25, 80), c.calendar_clear);
    // The probe's page is not cleared: composing redraws it whole.
    if (c.draw_page == 1) {
      EXPECT_EQ(PageText(m.pc.video, 1, 10, 10, 9), "left over");
    }
    EXPECT_TRUE(state.MouseInitialised);
  }
}

TEST(StartScreen, ColorFileIsReadOverTheDefaultsOfTheDetectedType) {
  TestMachine m(Adapter::kCga);
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the start reads it. Binary mode keeps the line ends as written.
  std::ofstream(m.drive.root() / "COLOR.DAT", std::ios::binary) << " 7 , 0 \r\n 14 , 2 \r\n";
  ScreenState state;
  StartMenuScreen(m.pc, state);
  ColorEntries expected = ColorSet(&ColorDefaults::cga);
  // Only entry 1 differs from the defaults: the file's first pair, 7 and 0, leaves entry 0 as it
  // was, and entries beyond the file's two lines keep their CGA values.
  expected[1] = {14, 2};
  EXPECT_EQ(state.ColorTable, expected);
}

TEST(StartScreen, StartsFromFreshSharedValues) {
  TestMachine m;
  ScreenState state;
  state.VideoType = "MONO";
  // If this flag were believed, the stale "MONO" would survive; the "EGA" expected below shows
  // that detection ran again.
  state.VideoDetected = true;  // left from an earlier run of the same state
  state.StatusMessage = "< old >";
  state.SoundSetting = 0;
  StartMenuScreen(m.pc, state);
  EXPECT_EQ(state.VideoType, "EGA");
  EXPECT_EQ(state.StatusMessage, "");
  EXPECT_EQ(state.SoundSetting, 2.0);
}

TEST(StartScreen, MouseIsFoundWhenTheTerminalHasOne) {
  TestMachine m;
  m.pc.mouse.set_installed(true);
  ScreenState state;
  CalendarPages pages;
  StartCalendarScreen(m.pc, state, pages);
  EXPECT_EQ(state.MousePresent, 3);
}

TEST(RestartMenuScreen, KeepsTheTypeInForceAndDetectsNothingAgain) {
  TestMachine m(Adapter::kEga);
  m.pc.mouse.set_installed(true);
  ScreenState state;
  StartMenuScreen(m.pc, state);
  // The adapter is still an EGA, so a second detection would put "EGA" back and fail the test.
  state.VideoType = "CGA";  // chosen on the colour screen
  // A spoiled entry, which must give way to the CGA defaults, because the colours are loaded again
  // for the type in force.
  state.ColorTable[3] = {1, 1};
  m.pc.mouse.Show();
  Scribble(m);
  RestartMenuScreen(m.pc, state);
  EXPECT_EQ(state.VideoType, "CGA");
  EXPECT_EQ(state.ColorTable, ColorSet(&ColorDefaults::cga));
  EXPECT_EQ(PageText(m.pc.video, 0, 10, 10, 9), std::string(9, ' '));
  EXPECT_FALSE(m.pc.mouse.pointer_shown());  // the driver was reset
}

}  // namespace
}  // namespace qel
