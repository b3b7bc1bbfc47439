#include "calendar/notes.h"

#include "calendar/calendar_run.h"

namespace qel {

void ShowNotes(CalendarRun&, const ScheduleDate&) {}

}  // namespace qel
