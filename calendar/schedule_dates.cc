/*
 * Turns day, month and year numbers into the calendar's date texts and moves a date by one day.
 * FormatDate builds its two-digit fields as number texts that may hold a blank, which most styles
 * then turn into zeros. Both step functions change the caller's three numbers in place and take
 * the length of a month from MonthLength, so leap years rest on MonthInfo alone.
 */
#include "calendar/schedule_dates.h"

#include <algorithm>
#include <string_view>

#include "screenlib/dates/dates.h"

namespace qel {

namespace {

// Windows the two-digit years: values up to this many years past the
// current year are this century's.
constexpr int kYearsAheadInCentury = 24;

// STR$ of a number: a blank in front of a number that is not negative.
std::string NumberText(int value) {
  return (value < 0 ? "" : " ") + std::to_string(value);
}

std::string LastTwo(int value) {
  const std::string text = NumberText(value);
  // The leading blank does the padding: 5 becomes " 5", which BlanksAsZeros later makes "05",
  // while 1990 becomes " 1990" and is cut to "90".
  return text.substr(text.size() - std::min<size_t>(2, text.size()));
}

std::string BlanksAsZeros(std::string text) {
  std::replace(text.begin(), text.end(), ' ', '0');
  return text;
}

}  // namespace

std::string FormatDate(int16_t day, int16_t month, int16_t year, int16_t style) {
  if (month == 0) month = 1;
  const std::string d = LastTwo(day);
  const std::string m = LastTwo(month);
  const std::string y = LastTwo(year);
  switch (style) {
    case kDateMonthDayYear:
      return BlanksAsZeros(m + d + y);
    case kDatePrefix: {
      // The range test keeps the substr offset from going negative or past the table; a month
      // above 12 gives a text without its abbreviation.
      const std::string_view abbreviation =
          month >= 1 && month <= 12 ? kMonthAbbreviations.substr(3 * (month - 1), 3) : std::string_view();
      return BlanksAsZeros(d + std::string(abbreviation) + y);
    }
    case kDateSlashed:
      return BlanksAsZeros(m + "/" + d + "/" + y);
    case kDateLong: {
      std::string name;
      int16_t days = 0;
      MonthInfo(month, name, days, year);
      return name + NumberText(day) + "," + NumberText(year);
    }
    case kDateDashed:
      return BlanksAsZeros(m + "-" + d + "-" + std::to_string(year));
    default:
      return {};
  }
}

int16_t FullYear(int two_digit_year, int current_year) {
  const int this_century = 2000 + two_digit_year;
  return static_cast<int16_t>(this_century <= current_year + kYearsAheadInCentury ? this_century
                                                                                  : 1900 + two_digit_year);
}

int16_t MonthLength(int16_t month, int16_t year) {
  std::string name;
  int16_t days = 0;
  MonthInfo(month, name, days, year);
  return days;
}

void StepDayBack(int16_t& day, int16_t& month, int16_t& year) {
  if (--day > 0) return;
  // Month and year must be settled before the length is looked up: 1 March 1990 becomes month 2,
  // then day 28; 1 January 1990 becomes 31 December 1989.
  if (--month < 1) {
    month = 12;
    --year;
  }
  day = MonthLength(month, year);
}

void StepDayForward(int16_t& day, int16_t& month, int16_t& year) {
  ++day;
  // No month is shorter than 28 days, so the lookup is needed only from day 29 on.
  if (day <= 28 || day <= MonthLength(month, year)) return;
  day = 1;
  if (++month > 12) {
    month = 1;
    ++year;
  }
}

}  // namespace qel
