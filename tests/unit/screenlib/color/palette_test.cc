#include "screenlib/color/palette.h"

#include <gtest/gtest.h>

#include <utility>

#include "screenlib/color/color_select.h"
#include "tests/support/palette_registers.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_machine.h"

namespace qel {
namespace {

using testing_support::RegistersOf;
using testing_support::TestMachine;
using testing_support::WriteHostFile;

BuiltInPalette EntriesOf(const PaletteEntries& table) {
  BuiltInPalette entries{};
  std::copy(table.begin(), table.begin() + entries.size(), entries.begin());
  return entries;
}

// Palettes 1-4 as the users' colour files were made for, typed here rather
// than taken from the library's table.
constexpr BuiltInPalette kPalettes[] = {
    {0, 1, 2, 3, 4, 5, 20, 7, 56, 9, 18, 27, 36, 45, 54, 63},
    {0, 2, 1, 5, 11, 4, 20, 7, 56, 18, 25, 45, 36, 38, 54, 63},
    {0, 56, 24, 48, 35, 4, 20, 7, 2, 18, 25, 45, 36, 38, 54, 63},
    {0, 1, 2, 3, 4, 8, 20, 7, 56, 9, 18, 27, 36, 38, 54, 63},
};

TEST(SetPalette, BuiltInPalettesFillTableAndRegisters) {
  for (int16_t number = 1; number <= 4; ++number) {
    SCOPED_TRACE(testing::Message() << "palette " << number);
    TestMachine rig(Adapter::kEga);
    ScreenState state;
    SetPalette(rig.pc, state, number, 24, 1);
    EXPECT_EQ(state.StatusMessage, "");
    EXPECT_EQ(EntriesOf(state.PaletteTable), kPalettes[number - 1]);
    EXPECT_EQ(rig.pc.video.palette(), RegistersOf(kPalettes[number - 1]));
  }
}

TEST(SetPalette, AdapterWithoutPaletteReportsAndKeepsRegisters) {
  for (const Adapter adapter : {Adapter::kCga, Adapter::kMono}) {
    SCOPED_TRACE(static_cast<int>(adapter));
    TestMachine rig(adapter);
    ScreenState state;
    const auto before = rig.pc.video.palette();
    SetPalette(rig.pc, state, 4, 20, 20);
    EXPECT_EQ(state.StatusMessage, "< Palette not supported! >");
    EXPECT_EQ(EntriesOf(state.PaletteTable), kPalettes[3]);
    EXPECT_EQ(rig.pc.video.palette(), before);
  }
}

TEST(SetPalette, OtherNumberLoadsTheTableAsItIs) {
  TestMachine rig(Adapter::kEga);
  ScreenState state;
  SetPalette(rig.pc, state, 2, 24, 1);
  SetPalette(rig.pc, state, 9, 24, 1);
  EXPECT_EQ(EntriesOf(state.PaletteTable), kPalettes[1]);
  EXPECT_EQ(rig.pc.video.palette(), RegistersOf(kPalettes[1]));
}

TEST(PaletteFileName, TakesEightCharactersUpToTheFirstPoint) {
  struct Case {
    const char* typed;
    const char* file_name;
  };
  const Case cases[] = {
      {"1", "1.PAL"},
      {"warm", "WARM.PAL"},
      {"my.txt", "MY.PAL"},
      {"a.b.c", "A.PAL"},
      {"abcdefghij", "ABCDEFGH.PAL"},
      {"abcdefgh.x", "ABCDEFGH.PAL"},
  };
  for (const Case& c : cases) EXPECT_EQ(PaletteFileName(c.typed), c.file_name) << "typed " << c.typed;
}

// Palette 0 asks for a name on the row and reads NAME.PAL.
struct FileCase {
  const char* name;
  const char* file_bytes;  // WARM.PAL, or nullptr for none
  const char* status;
  BuiltInPalette table;  // entries 0-15 afterwards
  bool loaded;
};

std::ostream& operator<<(std::ostream& out, const FileCase& c) { return out << c.name; }

TEST(SetPalette, PaletteFileTypedOnThePromptRow) {
  const BuiltInPalette kFromFile = {0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15};
  const BuiltInPalette kWithout6Bit = {0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 64};
  const FileCase cases[] = {
      {"sixteen numbers", " 0 , 8 \r\n 1 , 9 \r\n 2 , 10 \r\n 3 , 11 \r\n 4 , 12 \r\n 5 , 13 \r\n 6 , 14 \r\n 7 , 15 \r\n",
       "", kFromFile, true},
      {"no such file", nullptr, "< Palette file not found! >", {}, false},
      {"too few numbers", "0,8,1,9,2,10\r\n", "< Palette file not found! >", {}, false},
      {"a word among them", "0,8,1,9,2,10,3,11,4,12,5,13,6,14,7,dim\r\n", "< Palette file not found! >", {}, false},
      {"no 6-bit colour", "0,8,1,9,2,10,3,11,4,12,5,13,6,14,7,64\r\n", "< Palette not supported! >", kWithout6Bit,
       false},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c);
    TestMachine rig(Adapter::kEga);
    if (c.file_bytes != nullptr) WriteHostFile(rig.drive.root() / "WARM.PAL", c.file_bytes);
    ScreenState state;
    const auto before = rig.pc.video.palette();
    rig.console.Type("warm\r");

    SetPalette(rig.pc, state, 0, 24, 1);

    EXPECT_EQ(state.StatusMessage, c.status);
    EXPECT_EQ(EntriesOf(state.PaletteTable), c.table);
    EXPECT_EQ(rig.pc.video.palette(), c.loaded ? RegistersOf(c.table) : before);
    const PageMemory& page = std::as_const(rig.pc.video).page(0);
    for (int col = 1; col <= 80; ++col) {
      EXPECT_EQ(page[CellOffset(24, col)], ' ') << "column " << col;
      EXPECT_EQ(page[CellOffset(24, col) + 1], AttributeOf(state, Color::kPlain)) << "column " << col;
    }
    EXPECT_FALSE(rig.pc.video.cursor_visible());
  }
}

}  // namespace
}  // namespace qel
