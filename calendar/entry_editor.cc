#include "calendar/entry_editor.h"

#include <string_view>

#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/input/text_cursor.h"

namespace qel {

namespace {

constexpr int16_t kFieldLength = 78;
constexpr int16_t kFieldColumn = 2;
constexpr std::string_view kFieldMark = "\xB2";

}  // namespace

void WriteEditFooter(CalendarRun& run) {
  SelectColor(run.pc, run.screen, Color::kPrompts);
  HideCursorAt(run.pc, kFooterRow, 1);
  run.pc.video.Write("[       Press <F1> for Help,  <Esc> to cancel,  or <ENTER> when correct.       ]");
}

bool EditEntryOnRow(CalendarRun& run, int16_t row, std::string& text) {
  Pc& pc = run.pc;
  WriteEditFooter(run);
  SelectColor(pc, run.screen, Color::kBlock);
  HideCursorAt(pc, row, 1);
  pc.video.Write(kFieldMark);
  HideCursorAt(pc, row, 80);
  // The editor's own footer goes where this write leaves the cursor.
  pc.video.Write(kFieldMark);

  EditedLine edited = EditLine(
      run.editor, text,
      {.row = row, .column = kFieldColumn, .length = kFieldLength, .cursor_position = kEntryTextPosition});
  text = std::move(edited.text);
  return edited.status == 0;
}

}  // namespace qel
