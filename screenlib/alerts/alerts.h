#pragma once
// The alerts of the programs with a screen and of qelcldr --alerts: the
// timed reminders of the schedule read (alert_times), the marks of those
// given (alert_marks), QEL_NOTIFY run for each, and the flash on row 25 as
// the programs flash their messages, the row then put back as it was.

#include <string>
#include <vector>

#include "platform/machine/pc.h"
#include "screenlib/alerts/alert_marks.h"
#include "screenlib/alerts/alert_times.h"
#include "screenlib/screen/screen_values.h"
#include "screenlib/dates/timing.h"

namespace qel {

struct AlertState {
  AlertSetting setting;
  std::string notify;  // QEL_NOTIFY: a program, run with the reminder's text; "" none
  AlertMarks marks;
  std::vector<TimedReminder> timed;  // of the schedule as last read
  int notify_error = 0;               // errno of a QEL_NOTIFY that could not start, not flashed yet
  bool notify_failure_told = false;  // a screen says it once a run
};

// From QEL_ALERT_MINUTES and QEL_NOTIFY, the marks in their file. An
// unusable QEL_ALERT_MINUTES is told in `problem`, to be shown before the
// screen starts.
AlertState AlertStateFromSettings(std::string& problem);

// The timed reminders due at `now` that have not been given `way` yet by
// any program, now marked given so. None while alerts are off.
std::vector<TimedReminder> TakeDueAlerts(AlertState& alerts, const LocalTime& now, AlertWay way);

// Runs QEL_NOTIFY, when set, with the line in UTF-8 as its one argument,
// for each reminder due that no program has yet. The errno of a program
// that could not start (the others still run), 0 when none failed.
int NotifyDueAlerts(AlertState& alerts, const LocalTime& now);

// The alerts due at `now`: QEL_NOTIFY for each, and, while the program's
// screen is shown, each line flashed on row 25 (FlashMessage with the alarm,
// Error displays), the row put back as it was after each; a key pressed
// ends that alert's flashing and is taken, as with the programs' messages.
// A QEL_NOTIFY that cannot start is flashed once a run. True when anything
// was flashed: the cursor is then hidden.
bool GiveDueAlerts(Pc& pc, ScreenState& state, TimingState& timing, AlertState& alerts, const LocalTime& now,
                   bool screen_shown);

// Once a second of the clock: true on the first call in a second.
class EverySecond {
 public:
  bool Due(const LocalTime& now);

 private:
  int64_t second_ = -1;
};

}  // namespace qel
