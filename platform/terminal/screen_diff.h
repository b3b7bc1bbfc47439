#pragma once
// The screen as the terminal is to show it: the shown page with every
// attribute resolved to the colours the adapter gives it and the mouse
// pointer drawn over it; and what changed from one such frame to the next.
// Nothing here knows escape codes.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/devices/video.h"

namespace qel {

// A colour as the terminal is told it, in four bytes on any boundary: a
// frame's 2,000 cells are copied and compared at every frame.
struct [[gnu::packed]] Colour {
  enum class Kind : uint8_t { kDefault, kAnsi, kRgb };
  Kind kind : 8 = Kind::kDefault;
  uint32_t value : 24 = 0;  // kAnsi: 0-15 in the terminal's order; kRgb: 0xRRGGBB
  bool operator==(const Colour&) const = default;
};

// Everything but the glyph that decides how a cell looks. The three styles
// are what a monochrome adapter shows instead of colours.
struct Pen {
  Colour fg;
  Colour bg;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool operator==(const Pen&) const = default;
};

struct ShownCell {
  uint8_t glyph = ' ';  // CP437
  Pen pen;
  bool operator==(const ShownCell&) const = default;
};

// Row by row: cell (row, col), 1-based, is at (row-1)*80 + (col-1).
using Frame = std::array<ShownCell, kColumns * kRows>;

// Whether `count` cells from each are the same, compared as the bytes they
// are (a cell has no padding).
bool SameCells(const ShownCell* a, const ShownCell* b, size_t count);

enum class CursorLook { kHidden, kBlock, kUnderline };

struct Screen {
  Frame cells;
  CursorLook cursor = CursorLook::kHidden;
  int cursor_row = 1;  // meaningful when the cursor is not hidden
  int cursor_col = 1;
};

struct CellPos {
  int row = 1;
  int col = 1;
};

// How the adapter shows a CP437 byte in an attribute. An EGA takes both
// colour indexes (bit 7 is the bright background: blink is off) through
// its palette registers; a CGA shows the 16 standard colours; a monochrome
// adapter shows normal, bright, underlined, reverse or nothing at all.
ShownCell ShownCellOf(uint8_t glyph, uint8_t attribute, Adapter adapter,
                      const std::array<uint8_t, 16>& palette);

// 0xRRGGBB of a 6-bit EGA colour value (bits rgbRGB: primary worth AAh,
// secondary 55h).
uint32_t RgbOfEgaValue(uint8_t ega_value);

// The shown page with its cursor; `pointer` is the cell of the mouse
// pointer while it is shown, drawn with its attribute XOR 77h (page memory
// is left alone).
Screen ScreenOf(const Video& video, std::optional<CellPos> pointer);

// Row 1 of `page` holds more than the top edge of the frame below it: a
// glyph other than the box lines (or their ASCII stand-ins + - = | _) and
// blanks (a title, the idle blanker's
// line), or one in another attribute than the frame's side below it, column
// 1 of rows 2 and 3 (a highlighted or edited line 1). A terminal one row
// short then shows row 1 instead of row 25.
bool RowOneWritten(const PageMemory& page);

// Consecutive cells of one row, from (row, col) on.
struct CellRun {
  int row = 1;
  int col = 1;
  int length = 0;
  bool operator==(const CellRun&) const = default;
};

// The runs of cells that differ between two frames, in reading order.
std::vector<CellRun> ChangedRuns(const Frame& before, const Frame& after);

// Every row as one run: what a terminal with unknown contents needs.
std::vector<CellRun> WholeFrameRuns();

}  // namespace qel
