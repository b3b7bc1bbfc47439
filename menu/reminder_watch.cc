/*
 * Keeps the reminders held in the shell in step with the clock and the reminder file while the
 * menu waits. ReadRemindersOfToday stores the date, the file's path and its stamp; MenuWaitingWork
 * compares these with the present once a second and calls it again on a difference. Redraws are
 * held back until the screen is no longer blanked, and due alerts come last in each pass.
 */
#include "menu/reminder_watch.h"

#include "menu/key_loop.h"
#include "menu/menu_run.h"
#include "menu/reminders.h"
#include "screenlib/input/blank_rows.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/dates/dates.h"
#include "screenlib/input/text_cursor.h"

namespace qel {

namespace {

constexpr int16_t kFullWeekdayName = 2;

void ReadToday(MenuRun& run) {
  std::string date;
  int16_t day_count = 0;
  WeekdayName(run.pc.clock, date, run.menu.TodayName, day_count, kFullWeekdayName);
  TodayAs(run.pc.clock, run.menu.TodayText, kTodayDDMMMYY);
}

// Must use the same date format as ReadToday, or the two texts would differ on every pass.
bool DateChanged(MenuRun& run) {
  std::string today;
  TodayAs(run.pc.clock, today, kTodayDDMMMYY);
  return today != run.menu.TodayText;
}

bool FileChanged(const ReminderWatch& watch) {
  // With no file found at the last reading there is no stamp to compare with.
  if (watch.host_path.empty()) return false;
  FileIdentity now;
  IdentifyHostFile(watch.host_path, now);
  return now != watch.stamp;
}

// The rows below the menu as the start-up leaves them: blank, then the
// reminders; the date row too when the day changed (RedrawMode says so).
void RedrawReminders(MenuRun& run) {
  ClearRows(run.pc, run.screen, 80, static_cast<int16_t>(run.shell.DisplayCount + 1), 25, Color::kPlain);
  RedrawMenuScreen(run);
}

}  // namespace

void ReadRemindersOfToday(MenuRun& run) {
  // Today's name and date come first, since TakeReminders picks the file's lines by them.
  ReadToday(run);
  ReminderWatch& watch = run.reminder_watch;
  watch.host_path.clear();
  watch.stamp = {};
  std::string bytes;
  // Stamped before the read: a save in between is seen as a change.
  const bool read = ReadReminderFile(run.pc.dos, run.shell, bytes, [&watch](const std::string& host_path) {
    watch.host_path = host_path;
    IdentifyHostFile(host_path, watch.stamp);
  });
  if (!read) bytes.clear();
  const LocalTime now = run.pc.clock.Now();
  // Taken before the next line, which moves bytes away.
  watch.alerts.timed = TimedReminders(bytes, now, watch.alerts.setting.lead_minutes);
  TakeReminders(run.shell, run.menu, std::move(bytes));
}

void MenuWaitingWork(MenuRun& run) {
  ReminderWatch& watch = run.reminder_watch;
  const LocalTime now = run.pc.clock.Now();
  if (!watch.pass.Due(now)) return;
  const bool shown = run.blanker.BlankMark == 0;
  const bool new_day = DateChanged(run);
  if (new_day || FileChanged(watch)) {
    // A change to the file that leaves the shown reminders alike renews the timed ones but draws
    // nothing.
    const auto before = run.shell.Reminders;
    const int16_t count_before = run.shell.ReminderCount;
    ReadRemindersOfToday(run);
    if (new_day || before != run.shell.Reminders || count_before != run.shell.ReminderCount) {
      watch.redraw_due = true;
      if (new_day) run.menu.RedrawMode = kRedrawKeepPair;
    }
  }
  if (shown && watch.redraw_due) {
    watch.redraw_due = false;
    RedrawReminders(run);
  }
  if (GiveDueAlerts(run.pc, run.screen, run.timing, watch.alerts, now, shown)) {
    ShowTypingCursorAt(run.pc, run.menu.CursorRow, run.menu.CursorColumn);
  }
}

}  // namespace qel
