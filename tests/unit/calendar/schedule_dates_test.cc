// The date texts, the day steps and the century of a two-digit year.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "calendar/schedule_dates.h"
#include "tests/support/case_names.h"

namespace qel {
namespace {

// Checks the calendar's date arithmetic with three tables: a date written in each of five styles,
// a step of one day in either direction, and the full year meant by two digits. Each table feeds
// its own parameterised test, and the expected values are written out by hand rather than
// computed. The functions get everything they need as arguments, the current year included, so
// results don't depend on the day the tests run.
struct FormatCase {
  const char* name;
  int16_t day;
  int16_t month;
  int16_t year;
  int16_t style;
  std::string expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.name << ": FormatDate(" << c.day << ", " << c.month << ", " << c.year << ", style " << c.style << ")";
}

// Style 6 puts the month first and style 7 the day: 5 January 1990 is "010590" in one and
// "05JAN90" in the other. Two-digit years keep their leading zero, so 2005 ends in "05". Month 0
// must give the same text as month 1 in all five styles.
const FormatCase kFormatCases[] = {
    {"style 6", 5, 1, 1990, 6, "010590"},
    {"style 7", 5, 1, 1990, 7, "05JAN90"},
    {"style 8", 5, 1, 1990, 8, "01/05/90"},
    {"style 9", 5, 1, 1990, 9, "January 5, 1990"},
    {"style 10", 5, 1, 1990, 10, "01-05-1990"},
    {"style 6 two-digit fields", 25, 12, 2026, 6, "122526"},
    {"style 7 December", 25, 12, 2026, 7, "25DEC26"},
    {"style 7 year 2000", 1, 2, 2000, 7, "01FEB00"},
    {"style 7 year 2005", 9, 11, 2005, 7, "09NOV05"},
    {"style 8 year 2007", 31, 10, 2007, 8, "10/31/07"},
    {"style 9 two-digit day", 29, 2, 2028, 9, "February 29, 2028"},
    {"style 10 December", 31, 12, 2026, 10, "12-31-2026"},
    {"style 6 month 0", 5, 0, 1990, 6, "010590"},
    {"style 7 month 0", 5, 0, 1990, 7, "05JAN90"},
    {"style 8 month 0", 5, 0, 1990, 8, "01/05/90"},
    {"style 9 month 0", 5, 0, 1990, 9, "January 5, 1990"},
    {"style 10 month 0", 5, 0, 1990, 10, "01-05-1990"},
};

class FormatDateCases : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatDateCases, Formats) {
  const FormatCase& c = GetParam();
  // Day, month, year in that order, all int16_t: swapped arguments would still compile.
  EXPECT_EQ(FormatDate(c.day, c.month, c.year, c.style), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Styles, FormatDateCases, testing::ValuesIn(kFormatCases), testing_support::CaseName());

// The defaulted comparison covers all three fields, so a step that gets the day right but misses
// the month or year still fails.
struct Date {
  int16_t day;
  int16_t month;
  int16_t year;
  bool operator==(const Date&) const = default;
};

struct StepCase {
  const char* name;
  Date from;
  Date back;     // the day before
  Date forward;  // the day after
};

// Has to stand before the StepCase overload, which calls it; GoogleTest also uses it to show both
// dates when a comparison fails.
void PrintTo(const Date& d, std::ostream* os) { *os << d.day << "." << d.month << "." << d.year; }

void PrintTo(const StepCase& c, std::ostream* os) {
  *os << c.name << ": from ";
  PrintTo(c.from, os);
}

// Month ends are crossed both ways, for lengths of 28, 29, 30 and 31 days. From 1 March, the day
// before is 28 February in 2027 but 29 February in 2028. 2000 is a leap year too, being divisible
// by 400.
const StepCase kStepCases[] = {
    {"mid-month", {15, 6, 2026}, {14, 6, 2026}, {16, 6, 2026}},
    {"first of a 31-day month", {1, 8, 2026}, {31, 7, 2026}, {2, 8, 2026}},
    {"first of a month after a 30-day one", {1, 5, 2026}, {30, 4, 2026}, {2, 5, 2026}},
    {"end of a 30-day month", {30, 4, 2026}, {29, 4, 2026}, {1, 5, 2026}},
    {"end of a 31-day month", {31, 1, 2027}, {30, 1, 2027}, {1, 2, 2027}},
    {"29th of a 31-day month", {29, 1, 2027}, {28, 1, 2027}, {30, 1, 2027}},
    {"new year's day", {1, 1, 2027}, {31, 12, 2026}, {2, 1, 2027}},
    {"new year's eve", {31, 12, 2026}, {30, 12, 2026}, {1, 1, 2027}},
    {"28 February, common year", {28, 2, 2027}, {27, 2, 2027}, {1, 3, 2027}},
    {"28 February, leap year", {28, 2, 2028}, {27, 2, 2028}, {29, 2, 2028}},
    {"29 February", {29, 2, 2028}, {28, 2, 2028}, {1, 3, 2028}},
    {"1 March, common year", {1, 3, 2027}, {28, 2, 2027}, {2, 3, 2027}},
    {"1 March, leap year", {1, 3, 2028}, {29, 2, 2028}, {2, 3, 2028}},
    {"1 March 2000", {1, 3, 2000}, {29, 2, 2000}, {2, 3, 2000}},
};

class StepDayCases : public testing::TestWithParam<StepCase> {};

TEST_P(StepDayCases, Steps) {
  const StepCase& c = GetParam();
  // StepDayBack changes its arguments in place, so it works on a copy.
  Date back = c.from;
  StepDayBack(back.day, back.month, back.year);
  EXPECT_EQ(back, c.back);
  // Starts again from the original date, not from the stepped one, so a wrong step back can't
  // upset the step forward.
  Date forward = c.from;
  StepDayForward(forward.day, forward.month, forward.year);
  EXPECT_EQ(forward, c.forward);
}

INSTANTIATE_TEST_SUITE_P(Days, StepDayCases, testing::ValuesIn(kStepCases), testing_support::CaseName());

struct YearCase {
  const char* name;
  int two_digits;
  int current_year;
  int expected;
};

void PrintTo(const YearCase& c, std::ostream* os) {
  *os << c.name << ": FullYear(" << c.two_digits << ", " << c.current_year << ")";
}

// The answer lies between 75 years before the current year and 24 after it, a span of 100 years in
// which each two-digit value occurs once. For 2026 that is 1951 to 2050, so 50 gives 2050 and 51
// gives 1951. The pairs on either side of the edge pin it down, also where the current year is
// 2000 or 2050.
const YearCase kYearCases[] = {
    {"00 in 2026", 0, 2026, 2000},
    {"26 in 2026", 26, 2026, 2026},
    {"50 in 2026, the last of this century", 50, 2026, 2050},
    {"51 in 2026, the first of the last", 51, 2026, 1951},
    {"99 in 2026", 99, 2026, 1999},
    {"24 in 2000", 24, 2000, 2024},
    {"25 in 2000", 25, 2000, 1925},
    {"51 in 2027", 51, 2027, 2051},
    {"52 in 2027", 52, 2027, 1952},
    {"99 in 2075", 99, 2075, 2099},
    {"75 in 2050", 75, 2050, 1975},
    {"74 in 2050", 74, 2050, 2074},
};

class FullYearCases : public testing::TestWithParam<YearCase> {};

TEST_P(FullYearCases, Windows) {
  const YearCase& c = GetParam();
  EXPECT_EQ(FullYear(c.two_digits, c.current_year), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Century, FullYearCases, testing::ValuesIn(kYearCases), testing_support::CaseName());

}  // namespace
}  // namespace qel
