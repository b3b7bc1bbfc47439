#include "screenlib/color_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "screenlib/display.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_machine.h"

namespace qel {

void PrintTo(const ColorEntry& entry, std::ostream* out) { *out << entry.text << "/" << entry.background; }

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
  int16_t mode = 1;
  std::string file_name;
  ConfigureColors(rig.pc, state, mode, file_name, state.VideoType);
  EXPECT_EQ(state.VideoType, "CGA");
  EXPECT_EQ(ReadHostFile(rig.drive.root() / "COLOR.DAT"),
            ReadHostFile(std::string(QEL_FIXTURES) + "/color_cga_defaults.dat"));
}

TEST(ConfigureColors, LoadReadsFileOverDefaults) {
  TestMachine rig(Adapter::kEga);
  std::ofstream(rig.drive.root() / "color.dat", std::ios::binary) << " 1 , 2 \r\n 3 ,";
  ScreenState state;
  int16_t mode = 0;
  std::string file_name;
  ConfigureColors(rig.pc, state, mode, file_name, state.VideoType);
  ColorEntries expected = ColorSet(&ColorDefaults::ega);
  expected[0] = {1, 2};
  expected[1].text = 3;
  EXPECT_EQ(state.ColorTable, expected);
}

}  // namespace
}  // namespace qel
