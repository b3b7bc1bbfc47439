/*
 * Waits for timed reminders and prints each when due. Every pass of RunAlerts takes the time once,
 * refreshes the list if the day or the file changed, prints what is due, sends the notifications
 * and sleeps to the next second. WatchedSchedule carries what was last read from pass to pass,
 * while AlertState holds the reminders still to come.
 */
#include "calendar/alerts_run.h"

#include <cstring>
#include <string>

#include "calendar/command_messages.h"
#include "calendar/schedule_file.h"
#include "platform/terminal/cp437.h"

namespace qel {

namespace {

// The schedule as last read, and when to read it again.
struct WatchedSchedule {
  std::string host_path;
  FileIdentity stamp;
  std::string day;  // MM-DD-YYYY the timed reminders were found for
  bool missing_told = false;
};

void ReadAgainWhenChanged(const Dos& dos, const LocalTime& now, WatchedSchedule& watched, AlertState& alerts) {
  const std::string day = DateString(now);
  FileIdentity stamp;
  IdentifyHostFile(watched.host_path, stamp);
  if (day == watched.day && stamp == watched.stamp) return;
  // Kept before the read, so a file that cannot be read is not tried again each second, only once
  // its identity or the day changes.
  watched.day = day;
  watched.stamp = stamp;
  std::string bytes;
  if (const int err = dos.ReadWhole(kScheduleFileName, bytes); err != kDosOk) {
    // With no file the list is built from nothing, so old reminders do not linger; the message
    // comes once until a read succeeds.
    bytes.clear();
    if (!watched.missing_told) {
      std::fprintf(stderr, "qelcldr: %s; waiting for it\n", FileProblem(dos, kScheduleFileName, err).c_str());
      watched.missing_told = true;
    }
  } else {
    watched.missing_told = false;
  }
  alerts.timed = TimedReminders(bytes, now, alerts.setting.lead_minutes);
}

// The wait until the clock's next second; a virtual clock moves on by the
// time that passed, so that it keeps the pace of the real one.
bool WaitForNextSecond(Clock& clock, EndSignals& signals) {
  const LocalTime now = clock.Now();
  // At 250,000 microseconds into a second the wait is 750,000; exactly on a second it is a whole
  // one, never zero.
  const int64_t wait = 1'000'000 - now.micros_since_midnight % 1'000'000;
  const int64_t start = SteadyMicros();
  const bool ended = signals.WaitUpTo(wait);
  if (clock.IsVirtual()) clock.Sleep(SteadyMicros() - start);
  return ended;
}

}  // namespace

int RunAlerts(const Dos& dos, Clock& clock, AlertState& alerts, EndSignals& signals, std::FILE* out) {
  if (!alerts.setting.on) {
    std::fputs("qelcldr: alerts are off (QEL_ALERT_MINUTES=off); nothing to wait for\n", stderr);
    return 0;
  }
  WatchedSchedule watched;
  if (dos.Resolve(kScheduleFileName, watched.host_path) != kDosOk) watched.host_path = kScheduleFileName;
  for (;;) {
    const LocalTime now = clock.Now();
    ReadAgainWhenChanged(dos, now, watched, alerts);
    for (const TimedReminder& reminder : TakeDueAlerts(alerts, now, AlertWay::kPrinted)) {
      const std::string line = TextToUtf8(reminder.line) + "\n";
      // Flushed line by line, so that a reader at the end of a pipe gets the reminder at its time.
      if (std::fputs(line.c_str(), out) < 0 || std::fflush(out) != 0) {
        return CommandFailure(std::string("the alerts cannot be printed: ") + std::strerror(errno));
      }
    }
    // A failed notification is told and the loop goes on; only failed printing ends the run.
    if (const int err = NotifyDueAlerts(alerts, now); err != 0) {
      std::fprintf(stderr, "qelcldr: QEL_NOTIFY %s: %s\n", alerts.notify.c_str(), std::strerror(err));
    }
    if (WaitForNextSecond(clock, signals)) return 0;
  }
}

}  // namespace qel
