#pragma once
// The alerts already given, so that each reminder alerts once a day: the
// menu shell starts anew after every command, and the calendar and
// `qelcldr --alerts` may run beside it. Kept for all of them in
// $XDG_STATE_HOME/qel/alerts (~/.local/state/qel/alerts when that is
// unset), a line an alert given: "YYYY-MM-DD W LINE", the reminder's day,
// the way it was given and its line; days before yesterday are dropped.

#include <set>
#include <string>

#include "screenlib/alerts/alert_times.h"

namespace qel {

enum class AlertWay : char {
  kScreen = 'S',   // flashed on a program's screen
  kDesktop = 'D',  // QEL_NOTIFY run
  kPrinted = 'P',  // printed by qelcldr --alerts
};

// "" when neither is set: the marks are then kept by the program alone.
std::string AlertMarksPath(const char* xdg_state_home, const char* home);

class AlertMarks {
 public:
  explicit AlertMarks(std::string path = "") : path_(std::move(path)) {}

  // True when the caller is to give the alert that way: no program has yet.
  // The mark is then kept. A file that cannot be kept leaves the marks to
  // this program alone, so an alert is never lost to it.
  bool Take(const TimedReminder& reminder, AlertWay way);

 private:
  bool TakeInFile(const std::string& mark, const std::string& reminder_day);

  std::string path_;
  std::set<std::string> given_;  // marks seen given, by anyone
};

}  // namespace qel
