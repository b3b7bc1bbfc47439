#pragma once
// The 16 palette registers of an EGA: the built-in palettes, NAME.PAL
// palette files, and the load that tells an EGA from a CGA.

#include <array>
#include <cstdint>
#include <string>

#include "platform/machine/pc.h"
#include "screenlib/screen/screen_values.h"

namespace qel {

using BuiltInPalette = std::array<int16_t, 16>;

inline constexpr std::array<BuiltInPalette, 4> kBuiltInPalettes = {{
    {0, 1,  2,  3,  4,  5, 20, 7, 56,  9, 18, 27, 36, 45, 54, 63},  // 1 start-up
    {0, 2,  1,  5, 11,  4, 20, 7, 56, 18, 25, 45, 36, 38, 54, 63},  // 2
    {0, 56, 24, 48, 35, 4, 20, 7,  2, 18, 25, 45, 36, 38, 54, 63},  // 3
    {0, 1,  2,  3,  4,  8, 20, 7, 56,  9, 18, 27, 36, 38, 54, 63},  // 4 EGA defaults: 5 dark blue, 13 orange
}};
static_assert(kBuiltInPalettes.size() == 4);

inline constexpr char kPaletteNotSupported[] = "< Palette not supported! >";
inline constexpr char kPaletteFileNotFound[] = "< Palette file not found! >";

// Loads entries 0-15 into palette registers 0-15. False when the adapter
// has no programmable palette, or an entry is no 6-bit colour value.
bool LoadPaletteTable(Pc& pc, const PaletteEntries& table);

// The file a typed palette name stands for: its first 8 characters in upper
// case, up to the first "." (one is added when there is none), then "PAL".
std::string PaletteFileName(const std::string& typed);

// Reads 16 numbers into entries 0-15 of the table; on any failure the table
// is left as it was and the result is false.
bool ReadPaletteFile(Dos& dos, const std::string& file_name, PaletteEntries& table);

// Palette 1-4: the built-in palette; 0: asks for a palette number or name
// at (row, column) and reads NAME.PAL; any other: the table as it is. Then
// loads the table into the registers. Failures leave their text in
// StatusMessage, which is cleared first.
void SetPalette(Pc& pc, ScreenState& state, int16_t palette, int16_t row, int16_t column);

}  // namespace qel
