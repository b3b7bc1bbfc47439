#include "screenlib/alerts/alert_times.h"

#include <chrono>
#include <cstdio>
#include <limits>

#include "screenlib/dates/dates.h"
#include "common/reminder_match.h"

namespace qel {

namespace {

constexpr size_t kTimeColumn = 10;  // where the editor starts an entry's text
constexpr int64_t kMinutesPerDay = 1440;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A day's weekday name and date key, as the menu matches reminders by.
struct DayNames {
  std::string iso;   // 2026-12-21
  std::string name;  // Monday
  std::string key;   // 21DEC26
};

DayNames NamesOf(std::chrono::sys_days day) {
  const std::chrono::year_month_day date{day};
  const int year = static_cast<int>(date.year());
  const unsigned month = static_cast<unsigned>(date.month());
  const unsigned day_of_month = static_cast<unsigned>(date.day());
  char iso[16];
  char key[16];
  std::snprintf(iso, sizeof iso, "%04d-%02u-%02u", year, month, day_of_month);
  std::snprintf(key, sizeof key, "%02u%.3s%02d", day_of_month, kMonthAbbreviations.data() + 3 * (month - 1),
                year % 100);
  const unsigned weekday = std::chrono::weekday{day}.iso_encoding();  // 1 Monday
  return {iso, std::string(kWeekdayNames[weekday - 1]), key};
}

}  // namespace

AlertSetting AlertSettingFrom(const char* setting, std::string& problem) {
  const std::string_view text = setting != nullptr ? setting : "";
  if (text.empty()) return {};
  if (text == "off") return {false, 0};
  int minutes = 0;
  bool number = text.size() <= 4;
  for (const char c : text) {
    number = number && IsDigit(c);
    if (number) minutes = minutes * 10 + (c - '0');
  }
  if (number && minutes <= kLongestLeadMinutes) return {true, minutes};
  problem = "QEL_ALERT_MINUTES: \"" + std::string(text) + "\" is neither off nor whole minutes 0-1440; " +
            "alerts come at the reminders' times";
  return {};
}

int64_t EpochMinute(const LocalTime& t) {
  // Floor division: a moment before 1970 still falls in its own minute.
  const int64_t micros = EpochMicros(t);
  constexpr int64_t kMicrosPerMinute = 60'000'000;
  return micros >= 0 ? micros / kMicrosPerMinute : -((-micros + kMicrosPerMinute - 1) / kMicrosPerMinute);
}

std::optional<int> ReminderTime(std::string_view line) {
  if (line.size() < kTimeColumn + 4) return std::nullopt;
  const std::string_view time = line.substr(kTimeColumn - 1, 5);
  if (!IsDigit(time[0]) || !IsDigit(time[1]) || time[2] != ':' || !IsDigit(time[3]) || !IsDigit(time[4])) {
    return std::nullopt;
  }
  const int hours = (time[0] - '0') * 10 + (time[1] - '0');
  const int minutes = (time[3] - '0') * 10 + (time[4] - '0');
  if (hours > 23 || minutes > 59) return std::nullopt;
  return hours * 60 + minutes;
}

std::vector<TimedReminder> TimedReminders(std::string_view schedule_bytes, const LocalTime& today,
                                          int lead_minutes) {
  using namespace std::chrono;
  const sys_days this_day{year{today.year} / month{static_cast<unsigned>(today.month)} /
                          day{static_cast<unsigned>(today.day)}};
  std::vector<TimedReminder> timed;
  for (const sys_days day : {this_day - days{1}, this_day, this_day + days{1}}) {
    const DayNames names = NamesOf(day);
    const int64_t day_minute = day.time_since_epoch().count() * kMinutesPerDay;
    for (std::string& line : RemindersOfDay(std::string(schedule_bytes), names.name, names.key,
                                            std::numeric_limits<size_t>::max())) {
      if (const std::optional<int> time = ReminderTime(line)) {
        timed.push_back({day_minute + *time - lead_minutes, names.iso, std::move(line)});
      }
    }
  }
  return timed;
}

bool IsDue(const TimedReminder& reminder, int64_t now_minute) {
  return reminder.alert_minute <= now_minute && now_minute < reminder.alert_minute + kLateAlertMinutes;
}

}  // namespace qel
