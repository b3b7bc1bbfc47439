#pragma once
// The colour entries every screen write selects from, and the four sets of
// values the table is filled with: at start-up and as the defaults of each
// display type. Values are text colour / background.

#include <array>
#include <cstddef>
#include <cstdint>

namespace qel {

struct ColorEntry {
  double text;        // 0-15
  double background;  // 0-7 (0-15 from a hand-made COLOR.DAT)
  bool operator==(const ColorEntry&) const = default;
};

inline constexpr size_t kColorEntryCount = 11;
using ColorEntries = std::array<ColorEntry, kColorEntryCount>;

// A colour entry: the index into ColorTable that every screen write
// selects, named by its role.
enum class Color : uint8_t {
  kSystemReturn = 0,  // System return
  kMenu = 1,          // Menu displays
  kPrompts = 2,       // Prompts/Messages
  kBlock = 3,         // Block displays
  kText = 4,          // Display of text
  kError = 5,         // Error displays
  kFooter = 6,        // Footer prompts
  kHighlight = 7,     // Highlight color
  kFrames = 8,        // Window frames
  kWindowText = 9,    // Text in windows
  kPlain = 10,        // blank rows
};

// The entry's values in a colour table.
constexpr const ColorEntry& EntryOf(const ColorEntries& table, Color entry) {
  return table[static_cast<size_t>(entry)];
}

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
