#pragma once
// The days the calendar's date rules are tried on as "today": the ends of
// the year, either side of the month after which a two-year span turns
// from last year and this to this year and next, a leap day, and a day of
// the 1990s for the files of that time. Each with what a span answer of 2
// gives on that day.

#include <cstdint>
#include <ostream>

namespace qel::testing_support {

struct TodayDate {
  const char* name;
  int16_t year;
  int16_t month;
  int16_t day;
  // Span answer 2: the years kept, and the first month box at start.
  int16_t first_year;
  int16_t last_year;
  int16_t view_month;
  int16_t view_year;
  // A yearly entry of the 15th of the month before today's: its next day
  // lies in the span, so it is held under every year (else it is a note).
  bool yearly_of_month_before_held;
};

inline constexpr TodayDate kTodayDates[] = {
    {"1 January", 2027, 1, 1, 2026, 2027, 12, 2026, true},
    {"31 May, the last day of last year and this", 2027, 5, 31, 2026, 2027, 4, 2027, false},
    {"1 June, the first day of this year and next", 2027, 6, 1, 2027, 2028, 5, 2027, true},
    {"29 February of a leap year", 2028, 2, 29, 2027, 2028, 1, 2028, false},
    {"31 December", 2026, 12, 31, 2026, 2027, 11, 2026, true},
    {"a day in 1994, for old files", 1994, 3, 14, 1993, 1994, 2, 1994, false},
};

inline void PrintTo(const TodayDate& today, std::ostream* os) {
  *os << "today " << today.day << "." << today.month << "." << today.year << " (" << today.name << ")";
}

}  // namespace qel::testing_support
