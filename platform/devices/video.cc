/*
 * Keeps text screens in memory, with one cursor per page and a colour, cursor shape and palette
 * shared by them all. Writing, clearing and cursor moves act on the output page, which need not be
 * the shown one, so a page can be filled unseen and then brought up with SetPages or CopyPage.
 * Methods here that change this state end in Touch, so a reader can compare generation counts
 * instead of page contents; refused calls leave the count alone.
 */
#include "platform/devices/video.h"

#include <algorithm>

namespace qel {

const std::array<uint8_t, 16> kDefaultEgaPalette = {
    0x00,  // 0 black
    0x01,  // 1 blue
    0x02,  // 2 green
    0x03,  // 3 cyan
    0x04,  // 4 red
    0x05,  // 5 magenta
    0x14,  // 6 brown (red + secondary green)
    0x07,  // 7 light grey
    0x38,  // 8 dark grey (the three secondary bits)
    0x39,  // 9 light blue
    0x3A,  // 10 light green
    0x3B,  // 11 light cyan
    0x3C,  // 12 light red
    0x3D,  // 13 light magenta
    0x3E,  // 14 yellow
    0x3F,  // 15 white
};

namespace {

constexpr uint8_t kBlankAttribute = 0x07;

void Blank(PageMemory& page, uint8_t attribute) {
  for (int offset = 0; offset < kPageBytes; offset += 2) {
    page[offset] = ' ';
    page[offset + 1] = attribute;
  }
}

}  // namespace

// The BIOS's power-on cursor is the two bottom scan lines of the cell.
Video::Video(Adapter adapter)
    : adapter_(adapter),
      cursor_start_(adapter == Adapter::kMono ? 11 : 6),
      cursor_end_(adapter == Adapter::kMono ? 12 : 7),
      palette_(kDefaultEgaPalette) {
  // Covers all kMaxPages, not just page_count(), because page() accepts any of them.
  for (PageMemory& page : pages_) Blank(page, kBlankAttribute);
}

int Video::page_count() const {
  switch (adapter_) {
    case Adapter::kEga:
      return 8;
    case Adapter::kCga:
      return 4;
    case Adapter::kMono:
      return 1;
  }
  return 1;
}

bool Video::SetPages(int output_page, int shown_page) {
  const int count = page_count();
  // Both numbers are checked before either is stored, so a refusal cannot leave half a change.
  if (output_page < 0 || output_page >= count || shown_page < 0 || shown_page >= count) return false;
  output_page_ = output_page;
  shown_page_ = shown_page;
  Touch();
  return true;
}

bool Video::CopyPage(int from, int to) {
  const int count = page_count();
  if (from < 0 || from >= count || to < 0 || to >= count) return false;
  // Only the cells are copied; the target page keeps its own cursor.
  pages_[to] = pages_[from];
  Touch();
  return true;
}

void Video::SetCursor(int row, int col) {
  // Clamping keeps CellOffset inside the page: (0, 95) becomes (1, 80), and the largest offset, at
  // (25, 80), is 3998, with its attribute at 3999.
  cursor_[output_page_] = {std::clamp(row, 1, kRows), std::clamp(col, 1, kColumns)};
  Touch();
}

int Video::cursor_row() const { return cursor_[output_page_].row; }

int Video::cursor_col() const { return cursor_[output_page_].col; }

void Video::SetCursorVisible(bool visible) {
  cursor_visible_ = visible;
  Touch();
}

void Video::SetCursorShape(int start_line, int end_line) {
  cursor_start_ = start_line;
  cursor_end_ = end_line;
  Touch();
}

bool Video::LoadPalette(const std::array<uint8_t, 16>& values) {
  if (adapter_ != Adapter::kEga) return false;
  for (size_t i = 0; i < values.size(); ++i) palette_[i] = values[i] & 0x3F;
  Touch();
  return true;
}

void Video::Write(std::string_view cp437) {
  PageMemory& page = pages_[output_page_];
  Cursor& cursor = cursor_[output_page_];
  for (const char byte : cp437) {
    const int offset = CellOffset(cursor.row, cursor.col);
    page[offset] = static_cast<uint8_t>(byte);
    page[offset + 1] = attribute_;
    // From (1, 79), "ABC" lands at offsets 156, 158 and 160, leaving the cursor at (2, 2).
    if (cursor.col < kColumns) {
      ++cursor.col;
    } else if (cursor.row < kRows) {
      ++cursor.row;
      cursor.col = 1;
    }
  }
  Touch();
}

void Video::Clear() {
  Blank(pages_[output_page_], attribute_);
  // The empty braces take Cursor's member defaults, giving (1, 1) and not zeros.
  cursor_[output_page_] = {};
  Touch();
}

const char* AdapterName(Adapter adapter) {
  switch (adapter) {
    case Adapter::kEga:
      return "EGA";
    case Adapter::kCga:
      return "CGA";
    case Adapter::kMono:
      return "MONO";
  }
  return "?";
}

void PutText(Video& video, int row, int col, uint8_t attribute, std::string_view cp437) {
  // Must precede Write, which stores the current attribute with each character.
  video.SetAttribute(attribute);
  video.SetCursor(row, col);
  video.Write(cp437);
}

}  // namespace qel
