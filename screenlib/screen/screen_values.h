#pragma once
// The values every screen of the two interactive programs shares: screen
// size, character constants, box sets, the display type and its pages, the
// colour and palette tables, the shared message, the sound setting and the
// mouse. One ScreenState is made by each program at start and passed by
// reference with the virtual PC.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "screenlib/color/color_tables.h"

namespace qel {

inline constexpr std::string_view Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr std::string_view HexDigits = "0123456789ABCDEF";  // colour codes 0-15 as keys
inline constexpr std::string_view Digits = "0123456789";

// Box-character sets in CP437, positions 1-14.
inline constexpr char kBoxSingleBytes[] = {
    '\xDA',  // 1 top left
    '\xC4',  // 2 top
    '\xBF',  // 3 top right
    '\xB3',  // 4 left side
    ' ',     // 5 inside
    ' ',     // 6 inside
    ' ',     // 7 inside
    '\xB3',  // 8 right side
    '\xC0',  // 9 bottom left
    '\xC4',  // 10 bottom
    '\xD9',  // 11 bottom right
    '\xC3',  // 12 divider, left end
    '\xC4',  // 13 divider
    '\xB4',  // 14 divider, right end
};
inline constexpr char kBoxDoubleBytes[] = {
    '\xC9',  // 1 top left
    '\xCD',  // 2 top
    '\xBB',  // 3 top right
    '\xBA',  // 4 left side
    ' ',     // 5 inside
    ' ',     // 6 inside
    ' ',     // 7 inside
    '\xBA',  // 8 right side
    '\xC8',  // 9 bottom left
    '\xCD',  // 10 bottom
    '\xBC',  // 11 bottom right
    '\xCC',  // 12 divider, left end
    '\xCD',  // 13 divider
    '\xB9',  // 14 divider, right end
};
static_assert(sizeof(kBoxSingleBytes) == 14 && sizeof(kBoxDoubleBytes) == 14);
inline constexpr std::string_view BoxSingle{kBoxSingleBytes, sizeof(kBoxSingleBytes)};
inline constexpr std::string_view BoxDouble{kBoxDoubleBytes, sizeof(kBoxDoubleBytes)};

// Entries 0-15 are the 6-bit EGA colour values (rgbRGB) of attributes 0-15.
inline constexpr size_t kPaletteEntryCount = 17;
using PaletteEntries = std::array<int16_t, kPaletteEntryCount>;

struct ScreenState {
  int16_t ScreenWidth = 80;
  int16_t ScreenHeight = 25;
  std::string VideoType = "EGA";  // "EGA", "CGA" or "MONO"; "EGA" until detected
  double PageCount = 0;           // display pages; 0 until detected
  bool ColorSwitch = true;        // colour burst; off on a monochrome adapter
  bool VideoDetected = false;     // DetectVideo runs once per program run
  std::string StatusMessage;      // failure texts of the palette and window save

  ColorEntries ColorTable = ColorSet(&ColorDefaults::startup);
  // The colour file as read or last saved by the colour screen, whose save
  // replaces only that file.
  FileIdentity ColorFileRead;
  PaletteEntries PaletteTable{};

  double SoundSetting = 2.0;  // sounds are silent unless above 0

  int16_t MousePresent = 0;  // 0, or the button count the driver reported
  int16_t PointerShown = 0;  // 1 while the pointer is shown
  bool MouseInitialised = false;
  bool ClickArmed = false;  // a poll has seen all buttons up since the last report
};

}  // namespace qel
