#pragma once
// The colour entries every screen write selects from, and the four sets of
// values the table is filled with: at start-up and as the defaults of each
// display type. Values are text colour / background.

#include <array>
#include <cstddef>

namespace qel {

struct ColorEntry {
  double text;        // 0-15
  double background;  // 0-7 (0-15 from a hand-made COLOR.DAT)
  bool operator==(const ColorEntry&) const = default;
};

inline constexpr size_t kColorEntryCount = 11;
using ColorEntries = std::array<ColorEntry, kColorEntryCount>;

// The entries by their role, as every screen write selects them.
inline constexpr int kColorSystemReturn = 0;  // System return
inline constexpr int kColorMenu = 1;          // Menu displays
inline constexpr int kColorPrompts = 2;       // Prompts/Messages
inline constexpr int kColorBlock = 3;         // Block displays
inline constexpr int kColorText = 4;          // Display of text
inline constexpr int kColorError = 5;         // Error displays
inline constexpr int kColorFooter = 6;        // Footer prompts
inline constexpr int kColorHighlight = 7;     // Highlight color
inline constexpr int kColorFrames = 8;        // Window frames
inline constexpr int kColorWindowText = 9;    // Text in windows
inline constexpr int kColorPlain = 10;        // blank rows

struct ColorDefaults {
  ColorEntry startup;
  ColorEntry ega;
  ColorEntry cga;
  ColorEntry mono;
};

inline constexpr std::array<ColorDefaults, kColorEntryCount> kColorDefaults = {{
    // start-up   EGA        CGA        MONO
    {{ 7, 0},    { 7, 0},   { 7, 0},   { 7, 0}},  // 0 System return
    {{11, 1},    {11, 1},   {11, 1},   { 7, 0}},  // 1 Menu displays
    {{ 0, 3},    { 0, 3},   { 0, 3},   { 0, 7}},  // 2 Prompts/Messages
    {{ 0, 2},    { 0, 2},   { 0, 2},   { 0, 7}},  // 3 Block displays
    {{ 7, 5},    { 7, 5},   { 7, 1},   { 7, 0}},  // 4 Display of text
    {{14, 4},    {14, 4},   {14, 4},   {15, 7}},  // 5 Error displays
    {{ 0, 6},    { 0, 6},   { 0, 6},   {15, 7}},  // 6 Footer prompts
    {{14, 1},    {14, 1},   {14, 1},   {15, 0}},  // 7 Highlight color
    {{ 5, 6},    { 5, 6},   { 1, 6},   {15, 7}},  // 8 Window frames
    {{13, 5},    {13, 5},   {14, 1},   { 0, 7}},  // 9 Text in windows
    {{ 7, 0},    {15, 0},   { 7, 0},   { 7, 0}},  // 10 plain entry of blank rows
}};
static_assert(kColorDefaults.size() == 11);

// One column of the table above as a whole colour table.
constexpr ColorEntries ColorSet(ColorEntry ColorDefaults::*column) {
  ColorEntries set{};
  for (size_t i = 0; i < kColorEntryCount; ++i) set[i] = kColorDefaults[i].*column;
  return set;
}

}  // namespace qel
