#pragma once
// The calendar's date texts and day steps: the date prefix of new entries,
// the other date forms, the year of a two-digit year, and the calendar day
// before and after a date.

#include <cstdint>
#include <string>

namespace qel {

// FormatDate styles.
inline constexpr int16_t kDateMonthDayYear = 6;  // 010590
inline constexpr int16_t kDatePrefix = 7;        // 05JAN90
inline constexpr int16_t kDateSlashed = 8;       // 01/05/90
inline constexpr int16_t kDateLong = 9;          // January 5, 1990 (with its leading blanks)
inline constexpr int16_t kDateDashed = 10;       // 01-05-1990

// A date text of the style; d, m and y are the last two digits of day,
// month and year, blanks made "0" except in style 9. Month 0 is taken as
// 1. Any other style gives an empty text.
std::string FormatDate(int16_t day, int16_t month, int16_t year, int16_t style);

// The full year of a two-digit year: 2000 + value up to the current year
// + 24, 1900 + value above it (in 2026: 00-50 are 2000-2050, 51-99 are
// 1951-1999), so dates the calendar writes this year are this year's.
int16_t FullYear(int two_digit_year, int current_year);

// The previous and the next calendar day.
void StepDayBack(int16_t& day, int16_t& month, int16_t& year);
void StepDayForward(int16_t& day, int16_t& month, int16_t& year);

// Days in the month of that year.
int16_t MonthLength(int16_t month, int16_t year);

}  // namespace qel
