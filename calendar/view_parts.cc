#include "calendar/view_parts.h"

#include <string>

#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/input/key_wait.h"
#include "screenlib/input/mmouse.h"
#include "screenlib/input/text_cursor.h"
#include "screenlib/windows/window_stack.h"

namespace qel {

namespace {

constexpr int16_t kHelpSlot = 0;
constexpr int16_t kPixelsPerCell = 8;
constexpr std::string_view kHelpPrompt = " Press any <KEY> to continue:   ";

void WriteAt(CalendarRun& run, int row, int column, Color color_entry, std::string_view text) {
  WriteHiddenAt(run.pc, run.screen, row, column, color_entry, text);
}

}  // namespace

void ShowHelpWindow(CalendarRun& run, const DisplayHelp& help) {
  Pc& pc = run.pc;
  const Rect area = ShadowedArea(help.window.frame);
  OpenWindowLevel(pc, run.screen, run.windows, kHelpSlot, area);
  DrawHelpWindow(pc, run.screen, run.timing, help.window);
  WriteAt(run, help.prompt_row, help.prompt_column, Color::kPrompts, kHelpPrompt);
  ShowTypingCursorAt(pc, help.prompt_row, help.prompt_column + static_cast<int>(kHelpPrompt.size()) - 2);
  KeyEvent key;
  WaitKey(pc, run.screen, run.timing, {}, key);
  CloseWindowLevel(pc, run.screen, run.windows, kHelpSlot, area);
}

TextCell ClickedCell(CalendarRun& run) {
  int16_t x = 0;
  int16_t y = 0;
  MousePosition(run.pc, run.screen, x, y);
  return {y / kPixelsPerCell + 1, x / kPixelsPerCell + 1};
}

int16_t KeyOfPlace(std::span<const ClickPlace> places, const TextCell& cell) {
  for (const ClickPlace& place : places) {
    if (place.row == cell.row && cell.column >= place.first_column && cell.column <= place.last_column) {
      return place.code;
    }
  }
  return kNoAction;
}

void PointAt(CalendarRun& run, int row, int column) {
  MouseSetPosition(run.pc, run.screen, static_cast<int16_t>((column - 1) * kPixelsPerCell),
                   static_cast<int16_t>((row - 1) * kPixelsPerCell));
}

}  // namespace qel
