#pragma once
// The day display: every entry of one date in a list of ten rows, taken out
// of the store and the undated list while shown, sorted, edited with the
// line editor, and put back whenever the user leaves the date.

#include "calendar/schedule_save.h"

namespace qel {

struct CalendarRun;

// D: the day display of the schedule's selected date (outside the span a
// blank day that takes no edits). Returns with the selected date set to the
// last date shown; the store and the undated list are whole again.
void ShowDayDisplay(CalendarRun& run);

// Writes QELCLDR.SKD as it stands (WriteSchedule), the day display's lines
// put back around the write when they are out. What the end of the program
// and SIGHUP or SIGTERM save.
ScheduleSave WriteWholeSchedule(CalendarRun& run, int wait_ms);

}  // namespace qel
