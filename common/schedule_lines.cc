#include "common/schedule_lines.h"

namespace qel {

namespace {

constexpr size_t kDayAndMonth = 5;  // DDMMM
constexpr std::string_view kYearlyMark = "  ";

}  // namespace

bool IsYearlyLine(std::string_view line) {
  return line.size() >= kDayAndMonth + kYearlyMark.size() && line.substr(kDayAndMonth, kYearlyMark.size()) == kYearlyMark;
}

bool IsYearlyOfDay(std::string_view line, std::string_view date_key) {
  return IsYearlyLine(line) && date_key.size() >= kDayAndMonth &&
         line.substr(0, kDayAndMonth) == date_key.substr(0, kDayAndMonth);
}

}  // namespace qel
