#include "screenlib/screen/screen_setup.h"

#include <string>

#include "screenlib/color/color_tables.h"
#include "screenlib/color/display.h"
#include "screenlib/input/mmouse.h"
#include "screenlib/color/output_color.h"
#include "screenlib/color/palette.h"

namespace qel {

namespace {

constexpr int16_t kStartupPalette = 1;
constexpr int16_t kPalettePromptRow = 24;
constexpr int16_t kPalettePromptColumn = 1;

void FixScreenSize(ScreenState& state) {
  state.ScreenWidth = 80;
  state.ScreenHeight = 25;
}

// Size, constants and fresh shared tables, the start-up colours, and palette
// 1, whose refusal marks an adapter without a palette as a CGA.
void BeginSetup(Pc& pc, ScreenState& state) {
  state = ScreenState{};
  FixScreenSize(state);
  state.VideoType = "EGA";
  state.ColorTable = ColorSet(&ColorDefaults::startup);
  SetPalette(pc, state, kStartupPalette, kPalettePromptRow, kPalettePromptColumn);
  if (!state.StatusMessage.empty()) state.VideoType = "CGA";
}

// The first call detects the display; the load sets the defaults of the
// type (palette 4 for an "EGA") and reads COLOR.DAT over them.
void LoadColorConfiguration(Pc& pc, ScreenState& state) {
  std::string file_name;
  ConfigureColors(pc, state, ColorMode::kLoad, file_name, state.VideoType);
}

// A type chosen on the colour screen may name a palette the adapter lacks;
// the load then changes nothing.
void LoadPaletteIfEga(Pc& pc, const ScreenState& state) {
  if (state.VideoType == "EGA") LoadPaletteTable(pc, state.PaletteTable);
}

// Releasing the bottom row (no function-key labels on row 25) needs nothing
// here: the virtual PC shows no label line.

}  // namespace

void StartMenuScreen(Pc& pc, ScreenState& state) {
  BeginSetup(pc, state);
  RestartMenuScreen(pc, state);
}

void RestartMenuScreen(Pc& pc, ScreenState& state) {
  MouseInit(pc, state);
  LoadColorConfiguration(pc, state);
  pc.video.SetPages(0, 0);
  SetTextColors(pc, 7, 0);
  pc.video.Clear();
  LoadPaletteIfEga(pc, state);
  FixScreenSize(state);
}

void StartCalendarScreen(Pc& pc, ScreenState& state, CalendarPages& pages) {
  BeginSetup(pc, state);
  LoadColorConfiguration(pc, state);
  ProbePages(pc, pages);
  pc.video.SetPages(0, 0);
  SetBlackBackground(pc);
  if (state.VideoType == "EGA") {
    LoadPaletteIfEga(pc, state);
    SetTextColors(pc, 7, 5);
  }
  pc.video.Clear();
  FixScreenSize(state);
  MouseInit(pc, state);
}

}  // namespace qel
