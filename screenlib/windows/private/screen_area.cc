/*
 * Copies rectangles of character and attribute pairs between page 0 and a byte buffer, and
 * recolours cells in place. A saved buffer carries its own size in front, so restoring needs only
 * the top-left cell. Both directions check their bounds before touching page memory.
 */
#include "screenlib/windows/private/screen_area.h"

#include <algorithm>
#include <utility>

namespace qel {

namespace {

constexpr int kSizeBytes = 2;
constexpr int kSpareBytes = 2;

}  // namespace

void SaveArea(Pc& pc, ScreenState& state, int16_t top, int16_t left, int16_t bottom, int16_t right,
              SaveBuffer& buffer) {
  // This test comes first, so a rectangle that is both off the screen and without cells is refused
  // without a message.
  if (top < 1 || left < 1 || bottom > state.ScreenHeight || right > state.ScreenWidth) return;
  const int columns = right - left + 1;
  const int rows = bottom - top + 1;
  if (columns < 1 || rows < 1) {
    state.StatusMessage = "< Dimension Error! >";
    return;
  }
  // The screen may be set larger than the page; only page cells are read.
  if (bottom > kRows || right > kColumns) return;
  const PageMemory& page = std::as_const(pc.video).page(0);
  // Three columns by two rows take 12 bytes of cells and 16 in all. Every refusal returns before
  // this line, which is why buffer then keeps its contents.
  buffer.assign(static_cast<size_t>(columns * rows * 2 + kSizeBytes + kSpareBytes), 0);
  buffer[0] = static_cast<uint8_t>(columns - 1);
  buffer[1] = static_cast<uint8_t>(rows - 1);
  auto out = buffer.begin() + kSizeBytes;
  for (int row = top; row <= bottom; ++row) {
    const auto from = page.begin() + CellOffset(row, left);
    out = std::copy(from, from + columns * 2, out);
  }
}

void RestoreArea(Pc& pc, const ScreenState& state, int16_t top, int16_t left, const SaveBuffer& buffer) {
  if (top < 1 || top >= state.ScreenHeight || left < 1 || left >= state.ScreenWidth) return;
  // The size test guards the reads of buffer[0] and buffer[1] just below; a cleared buffer stops
  // here.
  if (top > kRows || left > kColumns || buffer.size() < kSizeBytes) return;
  const int row_bytes = (buffer[0] + 1) * 2;
  const int rows = buffer[1] + 1;
  // This count includes the spare bytes, but a buffer from SaveArea runs out of rows before
  // reaching them.
  const int cell_bytes = static_cast<int>(buffer.size()) - kSizeBytes;
  PageMemory& page = pc.video.page(0);
  // Each row goes to page memory as one run, as on the adapter: a run that
  // passes column 80 goes on at the next row; nothing goes past the page.
  for (int row = 0; row < rows; ++row) {
    const int from = row * row_bytes;
    const int to = CellOffset(top + row, left);
    const int length = std::min({row_bytes, cell_bytes - from, kPageBytes - to});
    // Both offsets only grow from row to row, so once nothing is left no later row could write
    // either.
    if (length <= 0) break;
    std::copy_n(buffer.begin() + kSizeBytes + from, length, page.begin() + to);
  }
}

void ShadeRect(Pc& pc, int16_t top, int16_t left, int16_t bottom, int16_t right, uint8_t attribute) {
  // Clipping is to the page's own rows and columns, not to ScreenHeight and ScreenWidth.
  const int first_row = std::max<int>(top, 1);
  const int last_row = std::min<int>(bottom, kRows);
  const int first_col = std::max<int>(left, 1);
  const int last_col = std::min<int>(right, kColumns);
  if (first_row > last_row || first_col > last_col) return;
  PageMemory& page = pc.video.page(0);
  for (int row = first_row; row <= last_row; ++row) {
    // The attribute is the second byte of each pair.
    for (int col = first_col; col <= last_col; ++col) page[CellOffset(row, col) + 1] = attribute;
  }
}

}  // namespace qel
