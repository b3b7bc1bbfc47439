#include "calendar/week_view.h"

#include "calendar/calendar_run.h"

namespace qel {

void ShowWeekDisplay(CalendarRun&) {}

}  // namespace qel
