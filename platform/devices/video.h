#pragma once
// The video adapter: text mode 3 (colour) or 7 (mono), display pages of
// 80x25 cells (CP437 byte + attribute byte), output page and shown page,
// the cursor, and the 16 EGA palette registers.

#include <array>
#include <cstdint>
#include <string_view>

namespace qel {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr int kPageBytes = kColumns * kRows * 2;  // 4000
inline constexpr int kMaxPages = 8;

enum class Adapter { kEga, kCga, kMono };

// Page memory: cell (row, col), 1-based, is at (row-1)*160 + (col-1)*2,
// character byte first, attribute byte second.
using PageMemory = std::array<uint8_t, kPageBytes>;

inline constexpr int CellOffset(int row, int col) { return (row - 1) * 160 + (col - 1) * 2; }

class Video {
 public:
  // Pages start blank (space in 07h), the cursors at (1,1), the palette
  // registers at their power-on values.
  explicit Video(Adapter adapter);

  Adapter adapter() const { return adapter_; }
  int mode() const { return adapter_ == Adapter::kMono ? 7 : 3; }
  int page_count() const;  // EGA 8, CGA 4, mono 1

  // Pre: 0 <= n < kMaxPages. Writable access counts as a change.
  PageMemory& page(int n) {
    ++generation_;
    return pages_[n];
  }
  const PageMemory& page(int n) const { return pages_[n]; }

  // Fails (false, nothing changed) for a page the adapter lacks.
  bool SetPages(int output_page, int shown_page);
  int output_page() const { return output_page_; }
  int shown_page() const { return shown_page_; }
  // Fails (false, nothing changed) for a page the adapter lacks.
  bool CopyPage(int from, int to);

  // Cursor of the output page; the one shown is the shown page's. A
  // position off the screen is clamped to it.
  void SetCursor(int row, int col);
  int cursor_row() const;
  int cursor_col() const;
  int cursor_row_of(int page) const { return cursor_[page].row; }
  int cursor_col_of(int page) const { return cursor_[page].col; }
  void SetCursorVisible(bool visible);
  bool cursor_visible() const { return cursor_visible_; }
  // Scan lines of the cell, from the top (8 to a colour cell, 14 to a mono one).
  void SetCursorShape(int start_line, int end_line);
  int cursor_start_line() const { return cursor_start_; }
  int cursor_end_line() const { return cursor_end_; }

  // Palette registers: 6-bit EGA values (rgbRGB). The load fails on a CGA
  // and on a mono adapter, which have no programmable palette.
  bool LoadPalette(const std::array<uint8_t, 16>& values);
  const std::array<uint8_t, 16>& palette() const { return palette_; }

  // Text output in the current colour at the cursor of the output page,
  // moving the cursor on; a write past column 80 goes on at the next row's
  // column 1; row 25 never scrolls the screen: after the last cell (25,80)
  // the cursor stays there, so further text overwrites that cell and the
  // rows above are never touched. Every byte is a glyph (nothing is taken
  // as a control code), as with the BIOS's write-character service.
  void SetAttribute(uint8_t attr) { attribute_ = attr; }
  uint8_t attribute() const { return attribute_; }
  void Write(std::string_view cp437);
  // Blanks the output page in the current colour and homes its cursor.
  void Clear();

  // Moves on whenever anything the shown screen depends on may have changed.
  uint64_t generation() const { return generation_; }
  void Touch() { ++generation_; }

 private:
  struct Cursor {
    int row = 1;
    int col = 1;
  };
  Adapter adapter_;
  std::array<PageMemory, kMaxPages> pages_{};
  std::array<Cursor, kMaxPages> cursor_{};
  int output_page_ = 0;
  int shown_page_ = 0;
  bool cursor_visible_ = true;
  int cursor_start_;
  int cursor_end_;
  std::array<uint8_t, 16> palette_;
  uint8_t attribute_ = 0x07;
  uint64_t generation_ = 0;
};

// The EGA's power-on palette: register i holds the standard colour i.
extern const std::array<uint8_t, 16> kDefaultEgaPalette;

// "EGA", "CGA" or "MONO", as the programs name the adapters.
const char* AdapterName(Adapter adapter);

// Text at (row, col) of the output page in the given colour, which stays
// the current one.
void PutText(Video& video, int row, int col, uint8_t attribute, std::string_view cp437);

}  // namespace qel
