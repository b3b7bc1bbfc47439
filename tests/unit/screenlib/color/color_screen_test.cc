#include "screenlib/color/private/color_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/machine/scripted_console.h"
#include "screenlib/color/display.h"
#include "tests/support/armed_mouse.h"
#include "tests/support/recording_sink.h"
#include "tests/support/color_printers.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_machine.h"
#include "tests/support/watched_console.h"
#include "tests/support/virtual_time.h"

namespace qel {

namespace {

using testing_support::ReadHostFile;

using test::kSecond;
constexpr double kErrorTone17Hz = 17 + 50;
constexpr double kErrorTone15Hz = 15 + 50;

const ColorEntries kEga = ColorSet(&ColorDefaults::ega);

// A PC on the scripted console whose screen rows 16, 20 and 22 are noted
// whenever a key arrives, as the user saw them then.
struct ColorScreenRig : testing_support::WatchedMachine {
  explicit ColorScreenRig(Adapter adapter = Adapter::kEga) : WatchedMachine(adapter) {
    console.on_key = [this] {
      seen.push_back({PageText(pc.video, 0, 16, 16, 48), PageText(pc.video, 0, 20, 16, 48),
                      PageText(pc.video, 0, 22, 16, 48)});
    };
    std::string file_name;
    ConfigureColors(pc, state, windows, ColorMode::kLoad, file_name, video_type);
  }
  // Each key a second after the last, so that each arrives on its own.
  void Keys(const std::string& keys) {
    for (const char key : keys) {
      if (key == '\x1B') {
        script.Key("Esc", at += kSecond);
      } else {
        script.Type(std::string(1, key), at += kSecond);
      }
    }
  }
  void ClickAt(int row, int col) { script.Click(row, col, kMouseLeft, at += kSecond); }
  void Open() {
    std::string file_name;
    ConfigureColors(pc, state, windows, ColorMode::kColorScreen, file_name, video_type);
  }
  bool Heard(double freq_hz) const {
    for (const auto& tone : sink.tones)
      if (tone.freq_hz == freq_hz) return true;
    return false;
  }
  bool Saved() const { return std::filesystem::exists(drive.root() / "COLOR.DAT"); }

  struct Seen {
    std::string row16, row20, row22;
  };
  ScreenState state;
  WindowState windows;
  std::string video_type;
  std::vector<Seen> seen;
  int64_t at = 0;
};

struct KeysCase {
  const char* keys;  // ending with X or Esc, then the answer to a save question
  size_t entry;
  ColorEntry expected;
  bool saved;
};

std::ostream& operator<<(std::ostream& out, const KeysCase& c) { return out << "keys " << c.keys; }

// The window's lines as the user reads them on a CGA with its defaults,
// typed here rather than taken from the library's table.
TEST(ColorScreen, SectionAndLegendLines) {
  ColorScreenRig rig(Adapter::kCga);
  std::vector<std::string> rows;
  rig.console.on_key = [&] {
    if (!rows.empty()) return;
    for (int row = 3; row <= 22; ++row) rows.push_back(PageText(rig.pc.video, 0, row, 16, 48));
  };
  rig.Keys("X");
  rig.Open();
  const std::vector<std::string> expected = {
      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD[ COLORS ]"
      "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD",
      "<S>ystem return     <T>ext:  7  <B>ackground:  0",
      "<M>enu displays     <T>ext: 11  <B>ackground:  1",
      "<P>rompts/Messages  <T>ext:  0  <B>ackground:  3",
      "<B>lock displays    <T>ext:  0  <B>ackground:  2",
      "<D>isplay of text   <T>ext:  7  <B>ackground:  1",
      "<E>rror displays    <T>ext: 14  <B>ackground:  4",
      "<F>ooter prompts    <T>ext:  0  <B>ackground:  6",
      "<H>ighlight color   <T>ext: 14  <B>ackground:  1",
      "<W>indow frames     <T>ext:  1  <B>ackground:  6",
      "<T>ext in windows   <T>ext: 14  <B>ackground:  1",
      std::string(48, '\xCD'),
      " 0 = Black     6 = Brown       C = Light Red    ",
      " 1 = Blue      7 = White       D = Magenta      ",
      " 2 = Green     8 = Grey        E = Yellow       ",
      " 3 = Cyan      9 = Light Blue  F = Bright White ",
      " 4 = Red       A = Light Green    <R>eset colors",
      " 5 = Purple    B = Light Cyan     <C>olor: CGA  ",
      std::string(48, '\xCD'),
      std::string(9, ' ') + "  Press <KEY> for section:   " + std::string(10, ' '),
  };
  EXPECT_EQ(rows, expected);
}

TEST(ColorScreen, KeysChangeTheSectionsEntry) {
  const KeysCase cases[] = {
      {"TBCXN", 9, {13, 4}, false},  // C is 12, a dim background 4
      {"TBCXY", 9, {13, 4}, true},
      {"TT0XY", 9, {0, 5}, true},
      {"tb1\x1BY", 9, {13, 1}, true},  // lower case counts; Esc asks as X does
      {"TT5XY", 9, {7, 0}, true},      // text on its own background is reset
      {"SBDXY", 0, {7, 5}, true},      // D is 13: 14 - 8 - 1
      {"M\x1BXY", 1, {11, 1}, false},  // Esc as the target: nothing changed, nothing asked
      {"MT\x1BXY", 1, {11, 1}, false}, // Esc as the colour
      {"XY", 9, {13, 5}, false},
      {"\x1BY", 9, {13, 5}, false},
  };
  for (const KeysCase& c : cases) {
    SCOPED_TRACE(c);
    ColorScreenRig rig;
    rig.Keys(c.keys);
    rig.Open();
    EXPECT_EQ(rig.state.ColorTable[c.entry], c.expected);
    EXPECT_EQ(rig.Saved(), c.saved);
  }
}

TEST(ColorScreen, EscInsteadOfATargetSoundsTheErrorTone) {
  ColorScreenRig rig;
  rig.Keys("M\x1BX");
  rig.Open();
  EXPECT_TRUE(rig.Heard(kErrorTone15Hz));
  EXPECT_EQ(rig.state.ColorTable, kEga);
}

TEST(ColorScreen, ResetGivesTheDefaultsOfTheType) {
  ColorScreenRig rig;
  rig.state.ColorTable[4] = {1, 2};
  rig.Keys("RXN");
  rig.Open();
  EXPECT_EQ(rig.state.ColorTable, kEga);
  EXPECT_EQ(rig.seen.back().row22.substr(9, 19), " Save color changes");
}

TEST(ColorScreen, EqualColoursInEntry0GiveTheDefaultsOnOpening) {
  ColorScreenRig rig;
  rig.state.ColorTable.fill({3, 3});
  rig.Keys("X");
  rig.Open();
  EXPECT_EQ(rig.state.ColorTable, kEga);
}

struct CycleCase {
  Adapter adapter;
  const char* keys;
  const char* type;
  ColorEntry ColorDefaults::*defaults;
};

std::ostream& operator<<(std::ostream& out, const CycleCase& c) {
  return out << AdapterName(c.adapter) << " keys " << c.keys;
}

TEST(ColorScreen, ColorCyclesTheTypeAndItsDefaults) {
  const CycleCase cases[] = {
      {Adapter::kEga, "CXY", "CGA", &ColorDefaults::cga},
      {Adapter::kEga, "CCXY", "MONO", &ColorDefaults::mono},
      {Adapter::kEga, "CCCXY", "EGA", &ColorDefaults::ega},
      // A CGA refuses the palette: "MONO" goes on to "CGA".
      {Adapter::kCga, "CCXY", "CGA", &ColorDefaults::cga},
  };
  for (const CycleCase& c : cases) {
    SCOPED_TRACE(c);
    ColorScreenRig rig(c.adapter);
    rig.Keys(c.keys);
    rig.Open();
    EXPECT_EQ(rig.video_type, c.type);
    EXPECT_EQ(rig.state.ColorTable, ColorSet(c.defaults));
    EXPECT_TRUE(rig.Saved());  // each C counted: the question came
  }
}

TEST(ColorScreen, EgaLegendNamesThePaletteColours) {
  ColorScreenRig rig;
  rig.Keys("CXN");
  rig.Open();
  ASSERT_EQ(rig.seen.size(), 3u);
  EXPECT_EQ(rig.seen[0].row16, " 1 = Blue      7 = White       D = Orange       ");
  EXPECT_EQ(rig.seen[0].row20, " 5 = Dark Blue B = Light Cyan     <C>olor: EGA  ");
  EXPECT_EQ(rig.seen[1].row16, " 1 = Blue      7 = White       D = Magenta      ");
  EXPECT_EQ(rig.seen[1].row20, " 5 = Purple    B = Light Cyan     <C>olor: CGA  ");
}

TEST(ColorScreen, LeavesTheScreenAsItWas) {
  ColorScreenRig rig;
  PutText(rig.pc.video, 24, 60, 0x1E, "under the shadow");
  const std::string before = PageDump(rig.pc.video, 0);
  rig.Keys("X");
  rig.Open();
  EXPECT_EQ(PageDump(rig.pc.video, 0), before);
  EXPECT_EQ(rig.windows.WindowDepth, 0);
}

struct ClickCase {
  const char* name;
  int row, col;
  const char* keys;  // after the click
  size_t entry;
  ColorEntry expected;
  bool error_tone;
};

std::ostream& operator<<(std::ostream& out, const ClickCase& c) { return out << c.name; }

TEST(ColorScreen, AClickActsAsTheKeyUnderThePointer) {
  const ClickCase cases[] = {
      {"S of <S>ystem return", 4, 17, "T1XN", 0, {1, 0}, false},
      {"l of <C>olor", 20, 53, "X", 9, {13, 5}, true},
      {"a blank of the legend", 15, 16, "X", 9, {13, 5}, true},
      {"left of the window", 10, 5, "X", 9, {13, 5}, true},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c);
    ColorScreenRig rig;
    testing_support::InstallArmedMouse(rig.pc, rig.state);
    rig.ClickAt(c.row, c.col);
    rig.Keys(c.keys);
    rig.Open();
    EXPECT_EQ(rig.state.ColorTable[c.entry], c.expected);
    EXPECT_EQ(rig.Heard(kErrorTone17Hz), c.error_tone);
  }
}

TEST(ColorScreen, AClickOnALegendDigitPicksTheColour) {
  ColorScreenRig rig;
  testing_support::InstallArmedMouse(rig.pc, rig.state);
  rig.Keys("TB");
  rig.ClickAt(17, 17);  // the 2 of "2 = Green"
  rig.Keys("XN");
  rig.Open();
  EXPECT_EQ(rig.state.ColorTable[9], (ColorEntry{13, 2}));
}

TEST(ColorScreenPick, ReadsThePreparedLines) {
  struct Case {
    int16_t x, y;
    const char* expected;
  };
  const Case cases[] = {
      {128, 24, "S"},   // row 4, column 17
      {120, 24, "<"},   // column 16
      {416, 24, "k"},   // column 53
      {119, 24, "g"},   // left of the lines: column 54's place
      {128, 104, "T"},  // the divider row gives the line above it
      {128, 112, "0"},  // row 15, the legend's first line
      {128, 200, "5"},  // below: the last line
      {128, 0, "5"},    // above: the last line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(ColorScreenPick(c.x, c.y), c.expected);
  }
}

// Both programs read the colour file with mode 0 when they start.
TEST(ColorScreen, SavedFileIsWhatTheOtherProgramStartsWith) {
  ColorScreenRig menu;
  menu.Keys("TBCMT2XY");
  menu.Open();
  const std::string bytes = ReadHostFile(menu.drive.root() / "COLOR.DAT");

  testing_support::TestMachine calendar;
  ASSERT_EQ(calendar.dos.WriteWhole("COLOR.DAT", bytes), kDosOk);
  ScreenState state;
  std::string file_name;
  ConfigureColors(calendar.pc, state, ColorMode::kLoad, file_name, state.VideoType);
  ColorEntries expected = kEga;
  expected[9] = {13, 4};
  expected[1] = {2, 1};
  EXPECT_EQ(state.ColorTable, expected);
}

TEST(ColorScreen, BadColourFileGivesTheDefaults) {
  using namespace std::string_literals;
  const std::string files[] = {"\x00\xFF\x80,\x1A\r\n\xFE"s, " 7 , 0 \r\n 11 , "s, ""s};
  for (const std::string& bytes : files) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    ColorScreenRig rig;
    ASSERT_EQ(rig.dos.WriteWhole("COLOR.DAT", bytes), kDosOk);
    std::string file_name;
    ConfigureColors(rig.pc, rig.state, rig.windows, ColorMode::kLoad, file_name, rig.video_type);
    EXPECT_EQ(rig.state.ColorTable, kEga);
    rig.Keys("X");
    rig.Open();
    EXPECT_EQ(rig.seen.back().row20, " 5 = Dark Blue B = Light Cyan     <C>olor: EGA  ");
  }
}

}  // namespace
}  // namespace qel
