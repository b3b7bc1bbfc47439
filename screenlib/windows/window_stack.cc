/*
 * Keeps a stack of saved screen areas indexed by WindowDepth. Opening raises the depth and then
 * saves; closing restores and then lowers it, so both use the same level. Closes must therefore
 * come in reverse order of opens, with the same slot and area.
 */
#include "screenlib/windows/window_stack.h"

#include "screenlib/windows/private/screen_area.h"

namespace qel {

namespace {

// Null when the current depth or the slot lies outside the stack.
SaveBuffer* LevelBuffer(WindowState& windows, int16_t slot) {
  const int level = windows.WindowDepth;
  if (level < 0 || level >= kWindowLevels || slot < 0 || slot >= kWindowSlots) return nullptr;
  return &windows.WindowStack[level][slot];
}

}  // namespace

void OpenWindowLevel(Pc& pc, ScreenState& state, WindowState& windows, int16_t slot, const Rect& area) {
  // The first window opened from depth 0 saves into level 1.
  ++windows.WindowDepth;
  SaveBuffer* buffer = LevelBuffer(windows, slot);
  if (buffer == nullptr) {
    state.StatusMessage = "< Dimension Error! >";
    return;
  }
  // A refused rectangle leaves the level empty rather than holding an
  // earlier window's cells.
  buffer->clear();
  SaveArea(pc, state, area.top, area.left, area.bottom, area.right, *buffer);
}

void CloseWindowLevel(Pc& pc, const ScreenState& state, WindowState& windows, int16_t slot, const Rect& area) {
  if (const SaveBuffer* buffer = LevelBuffer(windows, slot)) RestoreArea(pc, state, area.top, area.left, *buffer);
  --windows.WindowDepth;
}

}  // namespace qel
