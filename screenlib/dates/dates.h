#pragma once
// Date names and calendar arithmetic of the MODULES library: today's date in
// the compact forms the screens show, the weekday name of a date, and a
// month's name and length. Dates are texts read by position: month in
// characters 1-2, day in 4-5, the year at the end (MM-DD-YYYY as DOS gives it).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/devices/clock.h"

namespace qel {

inline constexpr std::string_view kMonthAbbreviations = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
// Two fillers in front, so that month m starts at position 3m.
inline constexpr std::string_view kMonthLookup = "xxJANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
static_assert(kMonthAbbreviations.size() == 36 && kMonthLookup.size() == 38);

// Index 0 is Monday.
inline constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday",
};

// Index 0 is January.
inline constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};

// Forms of TodayAs; any other form gives the date text MM-DD-YYYY.
inline constexpr int16_t kTodayYYMMDD = 5;
inline constexpr int16_t kTodayMMDDYY = 6;
inline constexpr int16_t kTodayDDMMMYY = 7;   // 05JAN91
inline constexpr int16_t kTodaySlashed = 8;   // 01/05/91

// VAL of a short date field: blanks are ignored, then an optional sign and
// the digits up to the first other character; no number gives 0.
// Pre: the field is at most four characters, so the value stays small.
int DateFieldValue(std::string_view field);

// Sets `date` to today's date in the given form, whatever it held before.
void TodayAs(Clock& clock, std::string& date, int16_t form);

// The weekday of `date` (MM-DD-YYYY, or MM-DD-YY counted from 1900); an empty
// date means today and is filled in. `day_count` grows by one a day within a
// year and leaves the weekday index (0 = Monday) on division by 7.
// Style: 0 or below MONDAY, 1 MON, 2 Monday, 3 Mon, 4 or above Monday.
void WeekdayName(Clock& clock, std::string& date, std::string& name, int16_t& day_count,
                 int16_t style);

// A date by its numbers: the full year, month 1-12, day 1-31.
struct Date {
  int16_t year = 0;
  int16_t month = 0;
  int16_t day = 0;
};

// The weekday of a date, 0 = Monday, by WeekdayName's rule without a date
// text. Pre: year 1901-2099, where that rule holds.
int WeekdayOf(const Date& date);

// Its name in one of WeekdayName's styles.
std::string WeekdayNameOf(const Date& date, int16_t style);

// For month 1-12 sets the full name and the number of days in that month of
// `year` (the full year, 1992). Month 0 is first looked up from the first
// three letters of `name` in any case and written back, 0 when not found.
// Any other month leaves name and days alone.
void MonthInfo(int16_t& month, std::string& name, int16_t& days, int16_t year);

}  // namespace qel
