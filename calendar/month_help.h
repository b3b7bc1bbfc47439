#pragma once
// F1 on the month display: its help window, until any key or click.

#include "calendar/calendar_run.h"

namespace qel {

void ShowMonthHelp(CalendarRun& run);

}  // namespace qel
