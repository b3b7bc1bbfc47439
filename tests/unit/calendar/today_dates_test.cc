// The schedule's date rules on every day of the today table: the years
// each span answer keeps, the century two-digit years are read in, and
// where dated and yearly lines are placed.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "calendar/schedule.h"
#include "calendar/schedule_dates.h"
#include "tests/support/case_names.h"
#include "tests/support/today_dates.h"
#include "tests/unit/calendar/schedule_rig.h"

namespace qel {
namespace {

using schedule_test::MakeSchedule;
using schedule_test::Today;
using testing_support::TodayDate;

// Which years this answer covers depends on today's month, so the tests take them from first_year
// and last_year of the today table.
constexpr int kTwoYears = 2;

// The remainder drops the century and the padding keeps two digits: 2005 gives "05", where a bare
// number would leave the date prefix a character short.
std::string TwoDigits(int year) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02d", year % 100);
  return digits;
}

// The date prefix of a day, "05JAN90", and of a yearly entry, "05JAN  ".
std::string Prefix(int day, int month, int year) {
  return FormatDate(static_cast<int16_t>(day), static_cast<int16_t>(month), static_cast<int16_t>(year), kDatePrefix);
}
// The year 2000 is a leap year, so 29 February is a real day when it is formatted. The first five
// characters are kept and two blanks stand where the year's digits were.
std::string YearlyPrefix(int day, int month) { return Prefix(day, month, 2000).substr(0, 5) + "  "; }

class OnEveryToday : public testing::TestWithParam<TodayDate> {
 protected:
  Schedule Made(int span_answer) const {
    const TodayDate& t = GetParam();
    return MakeSchedule(Today{t.year, t.month, t.day}, span_answer);
  }
};

TEST_P(OnEveryToday, SpanAnswersKeepTheirYears) {
  const TodayDate& t = GetParam();
  struct Case {
    int answer;
    int first;
    int last;
  };
  // For a today in 2026, answer 3 means 2025 to 2027 and 4 means 2025 to 2028. Answers without a
  // span of their own fall back to this year and next.
  const Case cases[] = {
      {2, t.first_year, t.last_year},
      {3, t.year - 1, t.year + 1},
      {4, t.year - 1, t.year + 2},
      {0, t.year, t.year + 1},  // Enter at the question
      {1, t.year, t.year + 1},
      {5, t.year, t.year + 1},
      {9, t.year, t.year + 1},
  };
  for (const Case& c : cases) {
    const Schedule schedule = Made(c.answer);
    EXPECT_EQ(FirstYear(schedule), c.first) << "span answer " << c.answer;
    EXPECT_EQ(LastYear(schedule), c.last) << "span answer " << c.answer;
  }
}

// Up to 24 years ahead a two-digit year is this century's, from any today.
TEST_P(OnEveryToday, TwoDigitYearsAreReadAroundToday) {
  const TodayDate& t = GetParam();
  struct Case {
    int year;      // the line's year
    int read_as;   // the year its two digits give
  };
  // The window turns between the last two cases: from 2026, "50" is 2050 but "51" is 1951, a
  // hundred years below the line's own year.
  const Case cases[] = {
      {t.year, t.year},
      {t.year - 1, t.year - 1},
      {t.year + 1, t.year + 1},
      {t.year + 24, t.year + 24},
      {t.year + 25, t.year - 75},
  };
  for (const Case& c : cases) {
    const std::string line = "01JAN" + TwoDigits(c.year) + "  New year";
    const std::optional<EntryDate> date = DateOfEntry(line, t.year);
    ASSERT_TRUE(date.has_value()) << line;
    EXPECT_EQ(date->year, c.read_as) << line;
  }
}

TEST_P(OnEveryToday, DatedLinesOfTheTwoYearSpanAreStoredOthersAreNotes) {
  const TodayDate& t = GetParam();
  struct Case {
    int year;
    PlaceOutcome outcome;
  };
  const Case cases[] = {
      {t.first_year - 1, PlaceOutcome::kUndated},
      {t.first_year, PlaceOutcome::kStored},
      {t.last_year, PlaceOutcome::kStored},
      {t.last_year + 1, PlaceOutcome::kUndated},
  };
  // Each line gets a schedule of its own, so a stored one lands in slot 1.
  for (const Case& c : cases) {
    Schedule schedule = Made(kTwoYears);
    const std::string line = "15MAR" + TwoDigits(c.year) + "  Ides";
    EXPECT_EQ(PlaceLine(schedule, line, PlaceMode::kLoad).outcome, c.outcome) << line;
    if (c.outcome == PlaceOutcome::kStored) {
      // Must stop the test on failure, because SlotText below may not be asked for a year outside
      // the span.
      ASSERT_TRUE(InSpan(schedule, c.year)) << c.year;
      EXPECT_EQ(SlotText(schedule, c.year, 3, 15, 1), line);
    }
  }
  Schedule schedule = Made(kTwoYears);
  const std::string line = Prefix(t.day, t.month, t.year) + "  Today";
  ASSERT_EQ(PlaceLine(schedule, line, PlaceMode::kLoad).outcome, PlaceOutcome::kStored) << line;
  EXPECT_EQ(SlotText(schedule, t.year, t.month, t.day, 1), line);
}

TEST_P(OnEveryToday, YearlyLinesAreHeldUnderEveryYearTheirDayHas) {
  const TodayDate& t = GetParam();
  Schedule schedule = Made(kTwoYears);
  // The prefix already ends in the two blanks of the missing year. Two more put the text in the
  // tenth character, where a dated line has it too.
  const std::string todays = YearlyPrefix(t.day, t.month) + "  Every year today";
  ASSERT_EQ(PlaceLine(schedule, todays, PlaceMode::kLoad).outcome, PlaceOutcome::kStored);
  // The slots of a year outside the span are not there to read.
  ASSERT_TRUE(InSpan(schedule, t.first_year) && InSpan(schedule, t.last_year));
  for (int year = t.first_year; year <= t.last_year; ++year) {
    // If today is 29 February 2028, the line is held under 2028, but under 2027 the same slot must
    // read empty.
    const bool has_day = t.day <= MonthLength(t.month, static_cast<int16_t>(year));
    EXPECT_EQ(SlotText(schedule, year, t.month, t.day, 1), has_day ? todays : "") << year;
  }

  // January's month before is December. The 15th exists in every month, so month lengths play no
  // part here, unlike above.
  const int16_t before = static_cast<int16_t>(t.month == 1 ? 12 : t.month - 1);
  const std::string yearly = YearlyPrefix(15, before) + "  Every year";
  EXPECT_EQ(PlaceLine(schedule, yearly, PlaceMode::kLoad).outcome,
            t.yearly_of_month_before_held ? PlaceOutcome::kStored : PlaceOutcome::kUndated);
  // A line refused as undated must leave the slot empty in both years, and a held one must fill it
  // in both.
  for (int year = t.first_year; year <= t.last_year; ++year) {
    EXPECT_EQ(SlotText(schedule, year, before, 15, 1), t.yearly_of_month_before_held ? yearly : "") << year;
  }
}

INSTANTIATE_TEST_SUITE_P(Todays, OnEveryToday, testing::ValuesIn(testing_support::kTodayDates),
                         testing_support::CaseName());

}  // namespace
}  // namespace qel
