#include "calendar/day_view.h"

#include "calendar/calendar_run.h"
#include "calendar/schedule_file.h"

namespace qel {

void ShowDayDisplay(CalendarRun&) {}

int WriteWholeSchedule(CalendarRun& run) { return WriteSchedule(run.pc.dos, run.schedule); }

}  // namespace qel
