#include "calendar/agenda.h"

#include <limits>

#include "calendar/schedule_dates.h"
#include "platform/devices/clock.h"
#include "platform/terminal/cp437.h"
#include "screenlib/dates/dates.h"
#include "common/reminder_match.h"

namespace qel {

namespace {

constexpr int16_t kFullWeekdayName = 2;

}  // namespace

std::vector<std::string> AgendaOfDay(std::string schedule_bytes, int16_t day, int16_t month, int16_t year) {
  SystemClock unused_clock;  // the date is given, so the clock is never read
  std::string date = FormatDate(day, month, year, kDateDashed);
  std::string day_name;
  int16_t day_count = 0;
  WeekdayName(unused_clock, date, day_name, day_count, kFullWeekdayName);
  std::vector<std::string> lines = RemindersOfDay(std::move(schedule_bytes), day_name,
                                                  FormatDate(day, month, year, kDatePrefix),
                                                  std::numeric_limits<size_t>::max());
  for (std::string& line : lines) line = TextToUtf8(line);
  return lines;
}

}  // namespace qel
