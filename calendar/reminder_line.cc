/*
 * Shows and edits slot 1 of the date under the month display's cursor, on one screen row. Both
 * routines take the date from the cursor and check it before touching a slot, as the slot look-up
 * needs a real date inside the span.
 */
#include "calendar/reminder_line.h"

#include <string>

#include "calendar/entry_editor.h"
#include "calendar/schedule_dates.h"
#include "screenlib/input/blank_rows.h"
#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/runtime/rounding.h"
#include "screenlib/input/text_cursor.h"

namespace qel {

namespace {

bool UsableDate(const Schedule& schedule, const CellDate& date) {
  return date.day > 0 && date.month > 0 && InSpan(schedule, date.year);
}

}  // namespace

void ShowCursorReminder(CalendarRun& run) {
  ClearRows(run.pc, run.screen, 80, kReminderRow, kReminderRow, Color::kPlain);
  const CellDate date = CursorDate(run.month);
  if (!UsableDate(run.schedule, date)) return;
  const std::string& text = SlotText(run.schedule, date.year, date.month, date.day, 1);
  if (text.empty()) return;
  // The text is written with a space at each end: 20 characters give column 30 and fill 31 to 50,
  // 78 give column 1 and take the whole row.
  const int column = RoundHalfEven((80 - static_cast<int>(text.size())) / 2.0);
  SelectColor(run.pc, run.screen, Color::kFooter);
  HideCursorAt(run.pc, kReminderRow, column);
  run.pc.video.Write(" " + text + " ");
}

void EditCursorReminder(CalendarRun& run) {
  Schedule& schedule = run.schedule;
  const CellDate date = CursorDate(run.month);
  if (!UsableDate(schedule, date)) {
    run.pending_message = " < Not usable date! > ";
    return;
  }
  // A copy, because ReplaceLine empties the slot before it files the new text.
  std::string text = SlotText(schedule, date.year, date.month, date.day, 1);
  if (text.empty()) text = FormatDate(date.day, date.month, date.year, kDatePrefix);

  if (EditEntryOnRow(run, kReminderRow, text)) {
    // Filed by the date in the text, so a changed prefix moves the entry to another day.
    Tell(run.pending_message, ReplaceLine(schedule, {date.year, date.month, date.day, 1}, text).message);
  }
  DrawMonthDisplay(run.pc, run.screen, run.windows, run.pages, schedule, run.month);
}

}  // namespace qel
