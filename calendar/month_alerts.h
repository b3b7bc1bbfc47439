#pragma once
// The month display's alerts for the calendar's own schedule: each timed
// reminder of the store flashed on row 25 at its time, as the menu shell
// does, on the clock's once-a-second pass of the month display's wait.

#include <string>

#include "screenlib/alerts/alerts.h"

namespace qel {

struct CalendarRun;

struct MonthAlerts {
  AlertState alerts;
  EverySecond pass;
  bool schedule_touched = true;  // a key may have changed the store since the timed reminders were found
  std::string day;               // YYYY-MM-DD they were found for
};

// Call on every pass of the month display's wait that found no key; it
// does its work on the first pass of each second.
void MonthWaitingWork(CalendarRun& run);

}  // namespace qel
