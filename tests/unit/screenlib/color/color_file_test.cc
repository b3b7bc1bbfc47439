#include "screenlib/color/private/color_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "screenlib/color/display.h"
#include "tests/support/color_printers.h"
#include "tests/support/directory_events.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_machine.h"

namespace qel {

namespace {

using testing_support::ReadHostFile;
using testing_support::TestMachine;

const ColorEntries kCga = ColorSet(&ColorDefaults::cga);

// The CGA defaults with some entries replaced.
ColorEntries CgaWith(std::initializer_list<std::pair<size_t, ColorEntry>> changes) {
  ColorEntries table = kCga;
  for (const auto& [index, entry] : changes) table[index] = entry;
  return table;
}

struct ReadCase {
  const char* name;
  std::string bytes;
  ColorEntries expected;
};

std::ostream& operator<<(std::ostream& out, const ReadCase& c) { return out << c.name; }

TEST(ReadColorFile, KeepsDefaultsWhereNothingCanBeRead) {
  using namespace std::string_literals;
  const ReadCase cases[] = {
      {"empty file", "", kCga},
      {"binary bytes", "\x00\xFF\x01\x80\"\x02,,\r\n\xFE,\x7F"s, kCga},
      {"truncated after three lines", " 1 , 2 \r\n 3 , 4 \r\n 5 , 6 \r\n",
       CgaWith({{0, {1, 2}}, {1, {3, 4}}, {2, {5, 6}}})},
      {"cut after a comma", " 1 , 2 \r\n 3 ,", CgaWith({{0, {1, 2}}, {1, {3, kCga[1].background}}})},
      {"short line takes the next line's items", " 1 \r\n 2 , 3 \r\n",
       CgaWith({{0, {1, 2}}, {1, {3, kCga[1].background}}})},
      {"words and codes out of 0-15", " 16 , 3 \r\n red , -1 \r\n 15 , 15 \r\n 1e9 , nan \r\n",
       CgaWith({{0, {kCga[0].text, 3}}, {2, {15, 15}}})},
      {"reals round halves to even", " 2.5 , 3.5 \r\n", CgaWith({{0, {2, 4}}})},
      {"LF line ends without blanks", "1,2\n3,4\n", CgaWith({{0, {1, 2}}, {1, {3, 4}}})},
      {"Ctrl-Z ends the file", " 1 , 2 \r\n\x1A 3 , 4 \r\n", CgaWith({{0, {1, 2}}})},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c);
    ColorEntries table = kCga;
    ReadColorFile(c.bytes, table);
    EXPECT_EQ(table, c.expected);
  }
}

TEST(ColorFileBytes, ReadsBackUnchanged) {
  ColorEntries table{};
  for (size_t i = 0; i < table.size(); ++i) table[i] = {static_cast<double>(15 - i), static_cast<double>(i % 8)};
  ColorEntries read = kCga;
  ReadColorFile(ColorFileBytes(table), read);
  EXPECT_EQ(read, table);
}

TEST(ConfigureColors, SaveAfterCgaDefaultsWritesTheLineFormat) {
  TestMachine rig(Adapter::kCga);
  ScreenState state;
  std::string file_name;
  ConfigureColors(rig.pc, state, ColorMode::kSave, file_name, state.VideoType);
  EXPECT_EQ(state.VideoType, "CGA");
  EXPECT_EQ(ReadHostFile(rig.drive.root() / "COLOR.DAT"),
            ReadHostFile(std::string(QEL_FIXTURES) + "/color_cga_defaults.dat"));
}

// The table's values for each display type, typed here rather than taken
// from the library's table: text colour / background of entries 0-10.
TEST(SetDefaultColors, EachDisplayTypeItsOwnSet) {
  struct Row {
    ColorEntry startup, ega, cga, mono;
  };
  const Row rows[kColorEntryCount] = {
      // start-up  EGA       CGA       MONO
      {{7, 0}, {7, 0}, {7, 0}, {7, 0}},        // System return
      {{11, 1}, {11, 1}, {11, 1}, {7, 0}},     // Menu displays
      {{0, 3}, {0, 3}, {0, 3}, {0, 7}},        // Prompts/Messages
      {{0, 2}, {0, 2}, {0, 2}, {0, 7}},        // Block displays
      {{7, 5}, {7, 5}, {7, 1}, {7, 0}},        // Display of text
      {{14, 4}, {14, 4}, {14, 4}, {15, 7}},    // Error displays
      {{0, 6}, {0, 6}, {0, 6}, {15, 7}},       // Footer prompts
      {{14, 1}, {14, 1}, {14, 1}, {15, 0}},    // Highlight color
      {{5, 6}, {5, 6}, {1, 6}, {15, 7}},       // Window frames
      {{13, 5}, {13, 5}, {14, 1}, {0, 7}},     // Text in windows
      {{7, 0}, {15, 0}, {7, 0}, {7, 0}},       // blank rows
  };
  const auto column = [&](ColorEntry Row::*set) {
    ColorEntries entries{};
    for (size_t i = 0; i < kColorEntryCount; ++i) entries[i] = rows[i].*set;
    return entries;
  };
  EXPECT_EQ(ScreenState{}.ColorTable, column(&Row::startup)) << "start-up";
  struct Case {
    const char* video_type;
    ColorEntry Row::*set;
  };
  const Case cases[] = {{"EGA", &Row::ega},  {"CGA", &Row::cga},      {"MONO", &Row::mono},
                        {"VGA", &Row::startup}, {"ega", &Row::startup}};
  for (const Case& c : cases) {
    TestMachine rig(Adapter::kEga);
    ScreenState state;
    SetDefaultColors(rig.pc, state, c.video_type);
    EXPECT_EQ(state.ColorTable, column(c.set)) << c.video_type;
  }
}

TEST(ConfigureColors, LoadReadsFileOverDefaults) {
  TestMachine rig(Adapter::kEga);
  std::ofstream(rig.drive.root() / "color.dat", std::ios::binary) << " 1 , 2 \r\n 3 ,";
  ScreenState state;
  std::string file_name;
  ConfigureColors(rig.pc, state, ColorMode::kLoad, file_name, state.VideoType);
  ColorEntries expected = ColorSet(&ColorDefaults::ega);
  expected[0] = {1, 2};
  expected[1].text = 3;
  EXPECT_EQ(state.ColorTable, expected);
}

// The load waits only for a program writing the file now: where no lock
// file is, none is made and removed (a new file is dear on a disk where
// many were just removed), whether COLOR.DAT is there or not.
TEST(ConfigureColors, LoadMakesNoLockFileWhereNoneIs) {
  for (const bool present : {false, true}) {
    SCOPED_TRACE(present ? "COLOR.DAT there" : "no COLOR.DAT");
    TestMachine rig(Adapter::kEga);
    if (present) testing_support::WriteHostFile(rig.drive.root() / "COLOR.DAT", " 1 , 2 \r\n");
    testing_support::DirectoryEvents events(rig.drive.root());
    ScreenState state;
    std::string file_name;
    ConfigureColors(rig.pc, state, ColorMode::kLoad, file_name, state.VideoType);
    EXPECT_EQ(events.Read(), std::vector<std::string>{});
    const ColorEntry first = present ? ColorEntry{1, 2} : ColorSet(&ColorDefaults::ega)[0];
    EXPECT_EQ(state.ColorTable[0], first);
  }
}

}  // namespace
}  // namespace qel
