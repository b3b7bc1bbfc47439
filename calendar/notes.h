#pragma once
// The undated reminders and notes window: the undated list browsed and
// edited line by line over the display it was opened from (rows 10-20),
// modal until Esc.

#include <string>

#include "calendar/schedule.h"

namespace qel {

struct CalendarRun;

// Kept for the whole run.
struct NotesState {
  std::string DeletedLine;  // the last line Delete took; Ctrl-R puts it back
};

// N: opens on the first line from line 2 on whose first seven characters
// are the date's prefix (05JAN27), or on line 1; a day of 0 is no date.
// The screen under the window comes back when it closes.
void ShowNotes(CalendarRun& run, const ScheduleDate& date);

}  // namespace qel
