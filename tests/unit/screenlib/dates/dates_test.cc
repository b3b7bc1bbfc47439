#include "screenlib/dates/dates.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/devices/clock.h"

namespace qel {
namespace {

namespace chr = std::chrono;

VirtualClock ClockOn(int year, int month, int day) { return VirtualClock(LocalTime{year, month, day, 0}); }

std::string DateText(const chr::year_month_day& ymd, bool four_digit_year = true) {
  char text[16];
  const int year = static_cast<int>(ymd.year());
  std::snprintf(text, sizeof text, "%02u-%02u-%0*d", static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), four_digit_year ? 4 : 2,
                four_digit_year ? year : year % 100);
  return text;
}

// The names as the screens show them, typed here rather than taken from the
// library's tables, so that a misspelt table fails.
constexpr const char* kWeekdays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kMonthKeys[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// The system's calendar: index 0 is Monday.
int WeekdayIndex(const chr::year_month_day& ymd) {
  return static_cast<int>(chr::weekday(chr::sys_days(ymd)).iso_encoding()) - 1;
}

struct TodayCase {
  int16_t form;
  const char* expected;
};

void PrintTo(const TodayCase& c, std::ostream* os) { *os << "form " << c.form; }

class TodayAsForms : public testing::TestWithParam<TodayCase> {};

TEST_P(TodayAsForms, FifthOfJanuary1991) {
  VirtualClock clock = ClockOn(1991, 1, 5);
  std::string date = "whatever it held";
  TodayAs(clock, date, GetParam().form);
  EXPECT_EQ(date, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, TodayAsForms,
                         testing::Values(TodayCase{kTodayYYMMDD, "910105"}, TodayCase{kTodayMMDDYY, "010591"},
                                         TodayCase{kTodayDDMMMYY, "05JAN91"},
                                         TodayCase{kTodaySlashed, "01/05/91"}, TodayCase{0, "01-05-1991"},
                                         TodayCase{-3, "01-05-1991"}, TodayCase{9, "01-05-1991"}));

TEST(TodayAs, DateKeyOfEveryMonth) {
  for (int month = 1; month <= 12; ++month) {
    VirtualClock clock = ClockOn(2009, month, 28);
    std::string date;
    TodayAs(clock, date, kTodayDDMMMYY);
    EXPECT_EQ(date, "28" + std::string(kMonthKeys[month - 1]) + "09");
  }
}

// Every name in each style, on a week from Monday 7 January 1991.
TEST(WeekdayName, EveryNameInEveryStyle) {
  VirtualClock clock = ClockOn(1980, 1, 1);
  for (int i = 0; i < 7; ++i) {
    const std::string full = kWeekdays[i];
    std::string upper = full;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string by_style[] = {upper, upper.substr(0, 3), full, full.substr(0, 3), full};
    for (int16_t style = 0; style <= 4; ++style) {
      std::string date = DateText(chr::year(1991) / chr::January / chr::day(7 + i));
      std::string name;
      int16_t day_count = 0;
      WeekdayName(clock, date, name, day_count, style);
      EXPECT_EQ(name, by_style[style]) << date << " style " << style;
    }
  }
}

struct WeekdayCase {
  const char* date;
  int16_t style;
  const char* name;
};

void PrintTo(const WeekdayCase& c, std::ostream* os) { *os << c.date << " style " << c.style; }

class WeekdayNameCases : public testing::TestWithParam<WeekdayCase> {};

TEST_P(WeekdayNameCases, Names) {
  VirtualClock clock = ClockOn(1980, 1, 1);
  std::string date = GetParam().date;
  std::string name;
  int16_t day_count = -1;
  WeekdayName(clock, date, name, day_count, GetParam().style);
  EXPECT_EQ(name, GetParam().name);
  EXPECT_EQ(date, GetParam().date) << "a given date stays as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Dates, WeekdayNameCases,
    testing::Values(WeekdayCase{"12-25-1991", 2, "Wednesday"}, WeekdayCase{"03-01-1992", 2, "Sunday"},
                    WeekdayCase{"02-29-1992", 2, "Saturday"}, WeekdayCase{"02-29-2000", 2, "Tuesday"},
                    WeekdayCase{"12-25-2024", 2, "Wednesday"},
                    // Two-digit years count from 1900; slashes read the same.
                    WeekdayCase{"12-25-91", 2, "Wednesday"}, WeekdayCase{"12/25/91", 2, "Wednesday"},
                    // Styles.
                    WeekdayCase{"01-01-1990", -5, "MONDAY"}, WeekdayCase{"01-01-1990", 0, "MONDAY"},
                    WeekdayCase{"01-01-1990", 1, "MON"}, WeekdayCase{"01-01-1990", 2, "Monday"},
                    WeekdayCase{"01-01-1990", 3, "Mon"}, WeekdayCase{"01-01-1990", 4, "Monday"},
                    WeekdayCase{"01-01-1990", 32767, "Monday"}, WeekdayCase{"09-05-1990", 1, "WED"},
                    // Texts that are no dates still name a weekday.
                    WeekdayCase{"-9--9-0000", 2, "Tuesday"}, WeekdayCase{"xx", 2, "Saturday"}));

TEST(WeekdayName, DayCountOfNewYear1990) {
  VirtualClock clock = ClockOn(1980, 1, 1);
  std::string date = "01-01-1990";
  std::string name;
  int16_t day_count = 0;
  WeekdayName(clock, date, name, day_count, 2);
  EXPECT_EQ(name, "Monday");
  EXPECT_EQ(day_count, 7);
}

TEST(WeekdayName, EmptyDateMeansToday) {
  VirtualClock clock = ClockOn(1991, 1, 5);
  std::string date;
  std::string name;
  int16_t day_count = 0;
  WeekdayName(clock, date, name, day_count, 2);
  EXPECT_EQ(date, "01-05-1991");
  EXPECT_EQ(name, "Saturday");
}

// Every date from 1 January 1901 to 31 December 2099 against the system's
// calendar; within a year the day count grows by one a day; the date by its
// numbers gives the same weekday in every style.
TEST(WeekdayName, AgreesWithTheGregorianCalendar) {
  VirtualClock clock = ClockOn(1980, 1, 1);
  const chr::sys_days first = chr::sys_days(chr::year(1901) / 1 / 1);
  const chr::sys_days last = chr::sys_days(chr::year(2099) / 12 / 31);
  int16_t previous_count = 0;
  for (chr::sys_days day = first; day <= last; day += chr::days(1)) {
    const chr::year_month_day ymd(day);
    std::string date = DateText(ymd);
    std::string name;
    int16_t day_count = 0;
    WeekdayName(clock, date, name, day_count, 2);
    ASSERT_EQ(name, kWeekdays[WeekdayIndex(ymd)]) << date;
    ASSERT_EQ(day_count % 7, WeekdayIndex(ymd)) << date;
    const Date numbers = {static_cast<int16_t>(static_cast<int>(ymd.year())),
                          static_cast<int16_t>(static_cast<unsigned>(ymd.month())),
                          static_cast<int16_t>(static_cast<unsigned>(ymd.day()))};
    ASSERT_EQ(WeekdayOf(numbers), WeekdayIndex(ymd)) << date;
    for (int16_t style = 0; style <= 4; ++style) {
      std::string styled;
      std::string same_date = date;
      int16_t same_count = 0;
      WeekdayName(clock, same_date, styled, same_count, style);
      ASSERT_EQ(WeekdayNameOf(numbers, style), styled) << date << " style " << style;
    }
    if (ymd.month() != chr::January || ymd.day() != chr::day(1)) {
      ASSERT_EQ(day_count, previous_count + 1) << date;
    }
    previous_count = day_count;
    if (ymd.year() <= chr::year(1999)) {
      std::string short_date = DateText(ymd, false);
      WeekdayName(clock, short_date, name, day_count, 2);
      ASSERT_EQ(name, kWeekdays[WeekdayIndex(ymd)]) << short_date;
    }
  }
}

struct LookupCase {
  const char* name;
  int16_t month;
  const char* full_name;
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << "name \"" << c.name << "\""; }

class MonthLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(MonthLookup, FromTheName) {
  int16_t month = 0;
  std::string name = GetParam().name;
  int16_t days = -1;
  MonthInfo(month, name, days, 1991);
  EXPECT_EQ(month, GetParam().month);
  EXPECT_EQ(name, GetParam().full_name);
  if (month == 0) {
    EXPECT_EQ(days, -1) << "an unknown name leaves days alone";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, MonthLookup,
    testing::Values(LookupCase{"dec", 12, "December"}, LookupCase{"January", 1, "January"},
                    LookupCase{"SEPT", 9, "September"}, LookupCase{"mAy", 5, "May"},
                    // The three letters are found anywhere in the table.
                    LookupCase{"anf", 1, "January"}, LookupCase{"NFE", 2, "February"},
                    LookupCase{"Xyz", 0, "Xyz"}, LookupCase{"xxJ", 0, "xxJ"}, LookupCase{"", 0, ""}));

// Each month found from its three letters in any case, and from its name.
TEST(MonthInfo, EveryMonthFromItsAbbreviationAndName) {
  for (int16_t m = 1; m <= 12; ++m) {
    for (std::string name : {std::string(kMonthKeys[m - 1]), std::string(kMonths[m - 1])}) {
      int16_t month = 0;
      int16_t days = 0;
      MonthInfo(month, name, days, 1991);
      EXPECT_EQ(month, m) << kMonths[m - 1];
      EXPECT_EQ(name, kMonths[m - 1]);
    }
  }
}

TEST(MonthInfo, OtherMonthsLeaveNameAndDays) {
  for (const int16_t bad : {int16_t{13}, int16_t{-1}, int16_t{32767}}) {
    int16_t month = bad;
    std::string name = "kept";
    int16_t days = 99;
    MonthInfo(month, name, days, 1991);
    EXPECT_EQ(month, bad);
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(days, 99);
  }
}

TEST(MonthInfo, FebruaryLength) {
  struct Case {
    int16_t year;
    int16_t days;
  };
  for (const Case c : {Case{1992, 29}, Case{2000, 29}, Case{1991, 28}}) {
    int16_t month = 2;
    std::string name;
    int16_t days = 0;
    MonthInfo(month, name, days, c.year);
    EXPECT_EQ(name, "February");
    EXPECT_EQ(days, c.days) << c.year;
  }
}

TEST(MonthInfo, LengthsAgreeWithTheGregorianCalendar) {
  for (int year = 1901; year <= 2099; ++year) {
    for (unsigned m = 1; m <= 12; ++m) {
      int16_t month = static_cast<int16_t>(m);
      std::string name;
      int16_t days = 0;
      MonthInfo(month, name, days, static_cast<int16_t>(year));
      const chr::year_month_day_last end{chr::year(year), chr::month_day_last{chr::month(m)}};
      ASSERT_EQ(days, static_cast<int>(static_cast<unsigned>(end.day()))) << m << "/" << year;
      ASSERT_EQ(name, kMonths[m - 1]);
    }
  }
}

}  // namespace
}  // namespace qel
