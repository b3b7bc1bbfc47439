#pragma once
// When reminders alert: a reminder of a day, by the menu's rules, with a
// time HH:MM in columns 10-14 ("21DEC26  10:00 Dentist") alerts at that
// time less the lead minutes of QEL_ALERT_MINUTES, and one the programs
// could not show then still alerts for an hour after.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices/clock.h"

namespace qel {

// QEL_ALERT_MINUTES: unset or empty 0, "off", or whole minutes 0-1440.
struct AlertSetting {
  bool on = true;
  int lead_minutes = 0;
};
inline constexpr int kLongestLeadMinutes = 1440;
// Anything else is told in `problem` (which starts with the name) and
// gives the default.
AlertSetting AlertSettingFrom(const char* setting, std::string& problem);

// How long after its moment an alert not given yet is still given.
inline constexpr int kLateAlertMinutes = 60;

struct TimedReminder {
  int64_t alert_minute = 0;  // EpochMinute of the moment it alerts
  std::string day;           // YYYY-MM-DD, the day it is a reminder of
  std::string line;          // as the file has it (CP437)
  friend bool operator==(const TimedReminder&, const TimedReminder&) = default;
};

// Minutes since the start of 1 January 1970 in local time.
int64_t EpochMinute(const LocalTime& t);

// The time in columns 10-14 as minutes since midnight.
std::optional<int> ReminderTime(std::string_view line);

// The timed reminders of the day before `today`, today and the day after
// among a schedule file's lines (all of them: the five-line limit is the
// menu's rows'), day by day in file order. Those three days hold every
// reminder that can be due today with a lead of up to a day.
std::vector<TimedReminder> TimedReminders(std::string_view schedule_bytes, const LocalTime& today,
                                          int lead_minutes);

// The moment has come at now_minute and is less than kLateAlertMinutes past.
bool IsDue(const TimedReminder& reminder, int64_t now_minute);

}  // namespace qel
