#include "platform/terminal/screen_diff.h"

#include <cstring>
#include <string_view>
#include <type_traits>

namespace qel {

namespace {

// The pointer of a text-mode mouse driver: the cell under it with its
// foreground and background colours inverted, brightness and bit 7 kept.
constexpr uint8_t kPointerMask = 0x77;

// The PC numbers colours bit 0 blue, bit 2 red; ANSI bit 0 red, bit 2 blue.
Colour AnsiOfPcColour(int pc_colour) {
  const int ansi = (pc_colour & 0x0A) | ((pc_colour & 1) << 2) | ((pc_colour & 4) >> 2);
  return {Colour::Kind::kAnsi, static_cast<uint32_t>(ansi)};
}

Colour RgbOfRegister(const std::array<uint8_t, 16>& palette, int index) {
  return {Colour::Kind::kRgb, RgbOfEgaValue(palette[index])};
}

// How an attribute shows whatever glyph is in the cell.
struct Look {
  Pen pen;
  bool blank = false;  // the glyph is not shown
};

// What an MDA makes of an attribute: foreground 0 on background 0 shows
// nothing, 0 on 7 is reverse, foreground 1 underlines, anything else is
// normal; bit 3 brightens all but reverse. Blink (bit 7) is not shown.
Look MonoLookOf(uint8_t attribute) {
  const int fg = attribute & 0x07;
  const int bg = (attribute >> 4) & 0x07;
  const bool bright = (attribute & 0x08) != 0;
  Look look;
  if (fg == 0 && bg == 0) {
    look.blank = true;
  } else if (fg == 0 && bg == 7) {
    look.pen.reverse = true;
  } else {
    look.pen.underline = fg == 1;
    look.pen.bold = bright;
  }
  return look;
}

// An EGA takes both colour indexes (bit 7 is the bright background: blink
// is off) through its palette registers; a CGA shows the 16 standard
// colours.
Look LookOf(uint8_t attribute, Adapter adapter, const std::array<uint8_t, 16>& palette) {
  const int fg = attribute & 0x0F;
  const int bg = attribute >> 4;
  switch (adapter) {
    case Adapter::kEga:
      return {{RgbOfRegister(palette, fg), RgbOfRegister(palette, bg)}};
    case Adapter::kCga:
      return {{AnsiOfPcColour(fg), AnsiOfPcColour(bg)}};
    case Adapter::kMono:
      return MonoLookOf(attribute);
  }
  return {};
}

// The programs' typing cursor runs from scan line 5 to 7 of the 8-line
// cell, the thick lower half: shown as a block. The BIOS's own cursor on
// lines 6-7 (11-12 on a mono cell) is the thin underline.
constexpr int kLastBlockStartLine = 5;

CursorLook CursorLookOf(const Video& video) {
  if (!video.cursor_visible()) return CursorLook::kHidden;
  return video.cursor_start_line() <= kLastBlockStartLine ? CursorLook::kBlock : CursorLook::kUnderline;
}

// Each attribute resolved as a blank cell, for one adapter and palette: a
// frame's cell is then copied whole and given its glyph, not put together
// field by field.
struct AttributeLooks {
  Adapter adapter = Adapter::kEga;
  std::array<uint8_t, 16> palette{};
  bool made = false;
  std::array<ShownCell, 256> blanks;
  std::array<bool, 256> shows_glyph{};
};

// Made again only when the adapter or the palette changed.
const AttributeLooks& LooksOf(Adapter adapter, const std::array<uint8_t, 16>& palette) {
  thread_local AttributeLooks looks;
  if (looks.made && looks.adapter == adapter && looks.palette == palette) return looks;
  for (int attribute = 0; attribute < 256; ++attribute) {
    const Look look = LookOf(static_cast<uint8_t>(attribute), adapter, palette);
    looks.blanks[attribute] = {uint8_t{' '}, look.pen};
    looks.shows_glyph[attribute] = !look.blank;
  }
  looks.adapter = adapter;
  looks.palette = palette;
  looks.made = true;
  return looks;
}

}  // namespace

uint32_t RgbOfEgaValue(uint8_t ega_value) {
  const auto channel = [ega_value](int primary_bit, int secondary_bit) -> uint32_t {
    return ((ega_value >> primary_bit) & 1 ? 0xAA : 0) + ((ega_value >> secondary_bit) & 1 ? 0x55 : 0);
  };
  return channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

ShownCell ShownCellOf(uint8_t glyph, uint8_t attribute, Adapter adapter,
                      const std::array<uint8_t, 16>& palette) {
  const Look look = LookOf(attribute, adapter, palette);
  return {look.blank ? uint8_t{' '} : glyph, look.pen};
}

Screen ScreenOf(const Video& video, std::optional<CellPos> pointer) {
  Screen screen;
  const PageMemory& page = video.page(video.shown_page());
  const bool pointer_on_screen =
      pointer && pointer->row >= 1 && pointer->row <= kRows && pointer->col >= 1 && pointer->col <= kColumns;
  const int pointer_cell = pointer_on_screen ? (pointer->row - 1) * kColumns + (pointer->col - 1) : -1;
  const AttributeLooks& looks = LooksOf(video.adapter(), video.palette());
  for (int cell = 0; cell < kColumns * kRows; ++cell) {
    uint8_t attribute = page[cell * 2 + 1];
    if (cell == pointer_cell) attribute ^= kPointerMask;
    ShownCell& shown = screen.cells[cell];
    shown = looks.blanks[attribute];
    if (looks.shows_glyph[attribute]) shown.glyph = page[cell * 2];
  }
  screen.cursor = CursorLookOf(video);
  screen.cursor_row = video.cursor_row_of(video.shown_page());
  screen.cursor_col = video.cursor_col_of(video.shown_page());
  return screen;
}

namespace {

// What a frame's top edge is drawn with: the single and double lines, from
// │ to ┌, and their ASCII stand-ins; and blanks.
bool IsEdgeGlyph(uint8_t glyph) {
  constexpr std::string_view kAsciiLines = "+-=|_";
  return (glyph >= 0xB3 && glyph <= 0xDA) || kAsciiLines.find(static_cast<char>(glyph)) != std::string_view::npos;
}
bool IsBlankGlyph(uint8_t glyph) { return glyph == 0x00 || glyph == ' ' || glyph == 0xFF; }

}  // namespace

bool RowOneWritten(const PageMemory& page) {
  // The frame's side below the edge; either cell of it may be highlighted
  // with the line it starts.
  const uint8_t side_attributes[] = {page[CellOffset(2, 1) + 1], page[CellOffset(3, 1) + 1]};
  for (int col = 1; col <= kColumns; ++col) {
    const uint8_t glyph = page[CellOffset(1, col)];
    if (IsBlankGlyph(glyph)) continue;
    if (!IsEdgeGlyph(glyph)) return true;
    const uint8_t attribute = page[CellOffset(1, col) + 1];
    if (attribute != side_attributes[0] && attribute != side_attributes[1]) return true;
  }
  return false;
}

bool SameCells(const ShownCell* a, const ShownCell* b, size_t count) {
  static_assert(std::has_unique_object_representations_v<ShownCell>, "equal cells are equal bytes");
  return std::memcmp(a, b, count * sizeof(ShownCell)) == 0;
}

std::vector<CellRun> ChangedRuns(const Frame& before, const Frame& after) {
  std::vector<CellRun> runs;
  for (int row = 0; row < kRows; ++row) {
    const int first = row * kColumns;
    if (SameCells(&before[first], &after[first], kColumns)) continue;
    int col = 0;
    while (col < kColumns) {
      if (before[first + col] == after[first + col]) {
        ++col;
        continue;
      }
      const int start = col;
      while (col < kColumns && !(before[first + col] == after[first + col])) ++col;
      runs.push_back({row + 1, start + 1, col - start});
    }
  }
  return runs;
}

std::vector<CellRun> WholeFrameRuns() {
  std::vector<CellRun> runs;
  for (int row = 1; row <= kRows; ++row) runs.push_back({row, 1, kColumns});
  return runs;
}

}  // namespace qel
