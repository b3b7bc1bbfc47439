#include "calendar/reminder_line.h"

#include <string>

#include "calendar/schedule_dates.h"
#include "screenlib/blank_rows.h"
#include "screenlib/color_select.h"
#include "screenlib/color_tables.h"
#include "screenlib/rounding.h"
#include "screenlib/text_cursor.h"

namespace qel {

namespace {

constexpr int16_t kFieldLength = 78;
constexpr int16_t kFieldColumn = 2;
constexpr int16_t kTextCursorPosition = 10;  // after the date prefix and its two blanks
constexpr std::string_view kFieldMark = "\xB2";

bool UsableDate(const Schedule& schedule, const CellDate& date) {
  return date.day > 0 && date.month > 0 && InSpan(schedule, date.year);
}

}  // namespace

void ShowCursorReminder(CalendarRun& run) {
  ClearRows(run.pc, run.screen, 80, kReminderRow, kReminderRow, kColorPlain);
  const CellDate date = CursorDate(run.month);
  if (!UsableDate(run.schedule, date)) return;
  const std::string& text = SlotText(run.schedule, date.year, date.month, date.day, 1);
  if (text.empty()) return;
  const int column = RoundHalfEven((80 - static_cast<int>(text.size())) / 2.0);
  SelectColor(run.pc, run.screen, kColorFooter);
  HideCursorAt(run.pc, kReminderRow, column);
  run.pc.video.Write(" " + text + " ");
}

void EditCursorReminder(CalendarRun& run) {
  Schedule& schedule = run.schedule;
  const CellDate date = CursorDate(run.month);
  if (!UsableDate(schedule, date)) {
    schedule.PendingMessage = " < Not usable date! > ";
    return;
  }
  schedule.SelectedDate = {date.year, date.month, date.day, 1};
  std::string text = SlotText(schedule, date.year, date.month, date.day, 1);
  if (text.empty()) text = FormatDate(date.day, date.month, date.year, kDatePrefix);

  Pc& pc = run.pc;
  SelectColor(pc, run.screen, kColorPrompts);
  HideCursorAt(pc, kFooterRow, 1);
  pc.video.Write("[       Press <F1> for Help,  <Esc> to cancel,  or <ENTER> when correct.       ]");
  SelectColor(pc, run.screen, kColorBlock);
  HideCursorAt(pc, kReminderRow, 1);
  pc.video.Write(kFieldMark);
  HideCursorAt(pc, kReminderRow, 80);
  // The editor's own footer goes where this write leaves the cursor.
  pc.video.Write(kFieldMark);

  int16_t field_length = kFieldLength;
  int16_t status = 0;
  int16_t cursor_position = kTextCursorPosition;
  EditLine(run.editor, 80, text, field_length, status, kReminderRow, kFieldColumn, cursor_position, kColorBlock);
  if (status == 0) PlaceLine(schedule, text, PlaceMode::kReplace);
  DrawMonthDisplay(pc, run.screen, run.windows, run.pages, schedule, run.month);
}

}  // namespace qel
