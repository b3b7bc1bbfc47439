#pragma once
// The centre-screen reminder: slot 1 of a date, shown on row 14 of the
// month display for the cursor's date and edited there in place.

#include "calendar/calendar_run.h"

namespace qel {

// Row 14 blanked, then the reminder of the cursor's date centred on it in
// the Footer prompts colour, when it has one.
void ShowCursorReminder(CalendarRun& run);

// R or Tab: the reminder of the cursor's date edited on row 14 (a new one
// starts with the date prefix); Enter files the edited text in place of the
// old, Esc changes nothing. The month display is drawn again.
void EditCursorReminder(CalendarRun& run);

}  // namespace qel
