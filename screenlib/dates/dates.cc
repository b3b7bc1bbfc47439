#include "screenlib/dates/dates.h"

#include <algorithm>

#include "screenlib/runtime/rounding.h"

namespace qel {

namespace {

// Index m is the number of days before month m; 13 ends the year.
constexpr std::array<int, 14> kDaysBeforeMonth = {
    0,    // no month
    0,    // January
    31,   // February
    59,   // March
    90,   // April
    120,  // May
    151,  // June
    181,  // July
    212,  // August
    243,  // September
    273,  // October
    304,  // November
    334,  // December
    364,  // after December
};

// Index 0 is January.
constexpr std::array<int16_t, 12> kDaysInMonth = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// MID$: characters start to start + length - 1 (1-based), cut at the end.
std::string_view Mid(std::string_view text, size_t start, size_t length) {
  if (start > text.size()) return {};
  return text.substr(start - 1, length);
}

std::string_view Right(std::string_view text, size_t length) {
  return text.substr(text.size() - std::min(length, text.size()));
}

int FloorDiv(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

int FloorMod(int a, int b) { return a - FloorDiv(a, b) * b; }

int DaysBeforeMonth(int month) {
  return month >= 0 && month < static_cast<int>(kDaysBeforeMonth.size()) ? kDaysBeforeMonth[month] : 0;
}

// The year counted from 1900: a four-digit year at the end of the text less
// 1900, otherwise the value of the last two characters.
int YearsSince1900(std::string_view date) {
  const std::string_view last_four = Right(date, 4);
  const bool four_digits = last_four.size() == 4 && std::all_of(last_four.begin(), last_four.end(), [](char c) {
                             return c >= '0' && c <= '9';
                           });
  return four_digits ? DateFieldValue(last_four) - 1900 : DateFieldValue(Right(date, 2));
}

void ToUpper(std::string& text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

}  // namespace

int DateFieldValue(std::string_view field) {
  int sign = 1;
  int value = 0;
  bool sign_allowed = true;
  for (const char c : field) {
    if (c == ' ' || c == '\t' || c == '\n') continue;
    if (sign_allowed && (c == '-' || c == '+')) {
      sign = c == '-' ? -1 : 1;
    } else if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
    } else {
      break;
    }
    sign_allowed = false;
  }
  return sign * value;
}

void TodayAs(Clock& clock, std::string& date, int16_t form) {
  date = DateString(clock.Now());
  const std::string mm(Mid(date, 1, 2));
  const std::string dd(Mid(date, 4, 2));
  const std::string yy(Right(date, 2));
  switch (form) {
    case kTodayYYMMDD:
      date = yy + mm + dd;
      break;
    case kTodayMMDDYY:
      date = mm + dd + yy;
      break;
    case kTodayDDMMMYY: {
      const int month = DateFieldValue(mm);
      const std::string_view abbreviation =
          month >= 1 && month <= 12 ? kMonthAbbreviations.substr(3 * (month - 1), 3) : std::string_view();
      date = dd + std::string(abbreviation) + yy;
      break;
    }
    case kTodaySlashed:
      date = mm + "/" + dd + "/" + yy;
      break;
    default:
      break;
  }
}

namespace {

// Grows by one a day within a year and leaves the weekday (0 = Monday) on
// division by 7; y counts from 1900.
int DayCount(int m, int d, int y) {
  int g = DaysBeforeMonth(m) + d;
  if (m > 2 && (y - 68) % 4 == 0) ++g;  // leap day; holds for every year 1901-2099
  const int n = (y - 68) * 365 + FloorDiv(y - 69, 4);
  return g + FloorMod(n, 7);
}

// Subtracting 7 while g >= 7; a nonsense day below 1 is brought into range
// too, so that every text names some weekday.
std::string StyledWeekday(int day_count, int16_t style) {
  std::string name(kWeekdayNames[FloorMod(day_count, 7)]);
  if (style == 1 || style == 3) name.resize(3);
  if (style <= 1) ToUpper(name);
  return name;
}

}  // namespace

void WeekdayName(Clock& clock, std::string& date, std::string& name, int16_t& day_count,
                 int16_t style) {
  if (date.empty()) date = DateString(clock.Now());
  const int g = DayCount(DateFieldValue(Mid(date, 1, 2)), DateFieldValue(Mid(date, 4, 2)), YearsSince1900(date));
  day_count = static_cast<int16_t>(g);
  name = StyledWeekday(g, style);
}

int WeekdayOf(const Date& date) { return FloorMod(DayCount(date.month, date.day, date.year - 1900), 7); }

std::string WeekdayNameOf(const Date& date, int16_t style) {
  return StyledWeekday(DayCount(date.month, date.day, date.year - 1900), style);
}

void MonthInfo(int16_t& month, std::string& name, int16_t& days, int16_t year) {
  if (month == 0) {
    std::string wanted = name.substr(0, 3);
    ToUpper(wanted);
    // INSTR: 1-based position, 0 when not found, 1 for an empty text.
    const size_t found = kMonthLookup.find(wanted);
    const int position = found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
    month = static_cast<int16_t>(RoundHalfEven(position / 3.0));
  }
  if (month < 1 || month > 12) return;
  name = kMonthNames[month - 1];
  days = kDaysInMonth[month - 1];
  if (month == 2 && (year - 1908) % 4 == 0) days = 29;
}

}  // namespace qel
