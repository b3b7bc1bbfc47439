#pragma once
// The calendar's pending message: left by a routine, flashed by the view
// that runs next on its message row, then emptied.

#include <cstdint>

#include "calendar/calendar_run.h"

namespace qel {

// When a message is pending: FlashMessage on the row in the Error displays
// colour with the alarm, then the message is emptied.
void ShowPendingMessage(CalendarRun& run, int16_t row);

}  // namespace qel
