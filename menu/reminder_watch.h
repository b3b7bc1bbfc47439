#pragma once
// The day's reminders under the menu kept current while the menu waits:
// read again when the date changes or the reminder file changed on disk,
// and redrawn as at start-up; each timed reminder's alert given at its time.
// The checks run on the clock's once-a-second pass of the menu's key wait.

#include <cstdint>
#include <string>

#include "platform/dos/dos.h"
#include "screenlib/alerts/alerts.h"

namespace qel {

struct MenuRun;

struct ReminderWatch {
  AlertState alerts;
  std::string host_path;  // the reminder file as last read ("" none)
  FileIdentity stamp;     // and what it was then
  EverySecond pass;
  bool redraw_due = false;  // read again while the screen was blanked
};

// LoadMenu's reading of the day's reminders: today's name and date, the
// rows' five reminders and the timed ones of the file, and the file's stamp.
void ReadRemindersOfToday(MenuRun& run);

// The once-a-second work while the menu waits for a key: the reminders read
// again (and redrawn when they changed) after the date changed or the file
// did, then the alerts due. Call on every pass of the wait that found no
// key; it does its work on the first pass of each second.
void MenuWaitingWork(MenuRun& run);

}  // namespace qel
