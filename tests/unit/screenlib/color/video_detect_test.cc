#include "screenlib/color/private/video_detect.h"

#include <gtest/gtest.h>

#include "screenlib/color/display.h"
#include "screenlib/color/palette.h"
#include "tests/support/palette_registers.h"
#include "tests/support/test_machine.h"

namespace qel {
namespace {

using testing_support::RegistersOf;
using testing_support::TestMachine;

struct AdapterCase {
  const char* name;
  Adapter adapter;
  const char* video_type;
  double page_count;
  bool color_switch;
  ColorEntry ColorDefaults::*defaults;
  bool palette_4_loaded;
};

std::ostream& operator<<(std::ostream& out, const AdapterCase& c) { return out << c.name; }

const AdapterCase kAdapterCases[] = {
    {"EGA", Adapter::kEga, "EGA", 8, true, &ColorDefaults::ega, true},
    {"CGA", Adapter::kCga, "CGA", 4, true, &ColorDefaults::cga, false},
    {"MONO", Adapter::kMono, "MONO", 1, false, &ColorDefaults::mono, false},
};

TEST(DetectVideo, SetsTypePagesAndColorSwitchOfEachAdapter) {
  for (const AdapterCase& c : kAdapterCases) {
    SCOPED_TRACE(c);
    TestMachine rig(c.adapter);
    ScreenState state;
    state.PaletteTable = {};
    SetPalette(rig.pc, state, 1, 24, 1);  // start-up palette
    const auto registers_before = rig.pc.video.palette();

    DetectVideo(rig.pc, state);

    EXPECT_EQ(state.VideoType, c.video_type);
    EXPECT_EQ(state.PageCount, c.page_count);
    EXPECT_EQ(state.ColorSwitch, c.color_switch);
    EXPECT_EQ(rig.pc.video.output_page(), 0);
    EXPECT_EQ(rig.pc.video.shown_page(), 0);
    // Only an EGA takes the palette table, which holds palette 1.
    EXPECT_EQ(rig.pc.video.palette(),
              c.adapter == Adapter::kEga ? RegistersOf(kBuiltInPalettes[0]) : registers_before);
  }
}

// The start-up's load of the colour configuration with no COLOR.DAT.
TEST(ConfigureColors, LoadWithoutFileGivesDefaultsOfDetectedType) {
  for (const AdapterCase& c : kAdapterCases) {
    SCOPED_TRACE(c);
    TestMachine rig(c.adapter);
    ScreenState state;
    const auto registers_before = rig.pc.video.palette();
    std::string file_name;

    const ColorMode mode = ConfigureColors(rig.pc, state, ColorMode::kLoad, file_name, state.VideoType);

    EXPECT_EQ(state.VideoType, c.video_type);
    EXPECT_EQ(mode, ColorMode::kColorScreen);
    EXPECT_EQ(file_name, "COLOR.DAT");
    const ColorEntries expected = ColorSet(c.defaults);
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(state.ColorTable[i].text, expected[i].text) << "entry " << i;
      EXPECT_EQ(state.ColorTable[i].background, expected[i].background) << "entry " << i;
    }
    EXPECT_EQ(rig.pc.video.palette(),
              c.palette_4_loaded ? RegistersOf(kBuiltInPalettes[3]) : registers_before);
    EXPECT_FALSE(std::filesystem::exists(rig.drive.root() / "COLOR.DAT"));
  }
}

TEST(ConfigureColors, DetectsOnlyOnFirstCall) {
  TestMachine rig(Adapter::kEga);
  ScreenState state;
  const ColorMode mode = static_cast<ColorMode>(7);  // no such mode: nothing but the detection
  std::string file_name = "X.DAT";
  std::string video_type = "MONO";
  EXPECT_EQ(ConfigureColors(rig.pc, state, mode, file_name, video_type), mode);
  EXPECT_EQ(video_type, "EGA");
  EXPECT_EQ(file_name, "X.DAT");

  video_type = "MONO";
  state.PageCount = 0;
  ConfigureColors(rig.pc, state, mode, file_name, video_type);
  EXPECT_EQ(video_type, "MONO");
  EXPECT_EQ(state.PageCount, 0);
}

}  // namespace
}  // namespace qel
