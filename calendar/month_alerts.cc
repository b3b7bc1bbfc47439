#include "calendar/month_alerts.h"

#include "calendar/calendar_run.h"
#include "calendar/schedule_file.h"
#include "screenlib/input/text_cursor.h"

namespace qel {

void MonthWaitingWork(CalendarRun& run) {
  MonthAlerts& month_alerts = run.month_alerts;
  AlertState& alerts = month_alerts.alerts;
  const LocalTime now = run.pc.clock.Now();
  if (!month_alerts.pass.Due(now) || !alerts.setting.on) return;
  const std::string day = DateString(now);
  if (month_alerts.schedule_touched || day != month_alerts.day) {
    // Finding them reads the whole store: what was drawn (the first month
    // display, a key's answer) goes out first.
    run.pc.PresentNow();
    alerts.timed = TimedReminders(ScheduleText(run.schedule), now, alerts.setting.lead_minutes);
    month_alerts.schedule_touched = false;
    month_alerts.day = day;
  }
  if (GiveDueAlerts(run.pc, run.screen, run.timing, alerts, now, true)) {
    ShowTypingCursorAt(run.pc, run.month.CursorRow, run.month.CursorColumn);
  }
}

}  // namespace qel
