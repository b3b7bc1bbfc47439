#include "calendar/agenda.h"

#include <limits>

#include "calendar/schedule_dates.h"
#include "platform/terminal/cp437.h"
#include "screenlib/dates/dates.h"
#include "common/reminder_match.h"

namespace qel {

namespace {

constexpr int16_t kFullWeekdayName = 2;

}  // namespace

std::vector<std::string> AgendaOfDay(std::string schedule_bytes, int16_t day, int16_t month, int16_t year) {
  const std::string day_name = WeekdayNameOf({year, month, day}, kFullWeekdayName);
  std::vector<std::string> lines = RemindersOfDay(std::move(schedule_bytes), day_name,
                                                  FormatDate(day, month, year, kDatePrefix),
                                                  std::numeric_limits<size_t>::max());
  for (std::string& line : lines) line = TextToUtf8(line);
  return lines;
}

}  // namespace qel
