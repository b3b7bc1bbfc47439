/*
 * Puts a parsed recurrence rule into a short English phrase. RuleInWords starts with "Every", adds
 * the unit and then a clause for each BY list it reads that has entries; RuleEndInWords gives the
 * count or the end date apart from it, with its own leading separator so that it can follow
 * directly. The lists are libical's fixed arrays, ended by ICAL_RECURRENCE_ARRAY_MAX, and a list
 * without entries becomes an empty string, which drops its clause.
 */
#include "calendar/ics/rule_words.h"

#include <array>
#include <string_view>

#include "calendar/ics/content_lines.h"
#include "calendar/schedule_dates.h"

namespace qel {

namespace {

// Monday first, as the menu names days in capitals.
constexpr std::array<std::string_view, 7> kDays = {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
// Three letters a month, so month 3 starts at offset 6: "MAR".
constexpr std::string_view kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

struct Unit {
  icalrecurrencetype_frequency freq;
  std::string_view one;
  std::string_view many;
};
constexpr std::array<Unit, 7> kUnits = {{
    {ICAL_SECONDLY_RECURRENCE, "second", "seconds"},
    {ICAL_MINUTELY_RECURRENCE, "minute", "minutes"},
    {ICAL_HOURLY_RECURRENCE, "hour", "hours"},
    {ICAL_DAILY_RECURRENCE, "day", "days"},
    {ICAL_WEEKLY_RECURRENCE, "week", "weeks"},
    {ICAL_MONTHLY_RECURRENCE, "month", "months"},
    {ICAL_YEARLY_RECURRENCE, "year", "years"},
}};

// 1st, 2nd, 3rd, 4th ... and from the end: last, 2nd last.
std::string Ordinal(int n) {
  if (n == -1) return "last";
  const int k = n < 0 ? -n : n;
  const int tens = k % 100;
  // 11 to 13 take "th" in every hundred, so they are tested before the last digit: 21 gives
  // "21st", 111 gives "111th".
  const char* suffix = tens >= 11 && tens <= 13 ? "th" : k % 10 == 1 ? "st" : k % 10 == 2 ? "nd" : k % 10 == 3 ? "rd" : "th";
  return std::to_string(k) + suffix + (n < 0 ? " last" : "");
}

template <size_t N, typename Word>
std::string Listed(const short (&list)[N], Word word) {
  std::string words;
  // A full array has no end mark, so its size bounds the walk too.
  for (size_t i = 0; i < N && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
    if (!words.empty()) words += ", ";
    words += word(list[i]);
  }
  return words;
}

std::string DayWord(short encoded) {
  // One short holds weekday and position: -14 is weekday 6 at position -1, "the last FRI";
  // position 0 names the weekday alone.
  const int weekday = icalrecurrencetype_day_day_of_week(encoded);  // 1 is Sunday
  const int position = icalrecurrencetype_day_position(encoded);
  // Turns the Sunday-first 1 to 7 into an index of the Monday-first table: 1 gives 6, SUN, and 2
  // gives 0, MON.
  const std::string_view name = weekday >= 1 && weekday <= 7 ? kDays[static_cast<size_t>((weekday + 5) % 7)] : "?";
  return position == 0 ? std::string(name) : "the " + Ordinal(position) + " " + std::string(name);
}

// Months by the Gregorian names; another calendar's by number ("month 6L").
std::string MonthWord(short encoded, bool gregorian) {
  const int month = icalrecurrencetype_month_month(encoded);
  const bool leap = icalrecurrencetype_month_is_leap(encoded) != 0;
  if (gregorian && !leap && month >= 1 && month <= 12) {
    return std::string(kMonths.substr(static_cast<size_t>(month - 1) * 3, 3));
  }
  return "month " + std::to_string(month) + (leap ? "L" : "");
}

// "on day 5, 20", or with days from the month's end "on the 1st, last day".
std::string MonthDays(const icalrecurrencetype& rule) {
  bool from_end = false;
  for (size_t i = 0; i < ICAL_BY_MONTHDAY_SIZE && rule.by_month_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
    // One negative day puts the whole list into ordinals: 1 and -1 give "the 1st, last day".
    from_end = from_end || rule.by_month_day[i] < 0;
  }
  if (!from_end) return Listed(rule.by_month_day, [](short n) { return std::to_string(n); });
  return "the " + Listed(rule.by_month_day, [](short n) { return Ordinal(n); }) + " day";
}

}  // namespace

std::string RuleInWords(const icalrecurrencetype& rule) {
  std::string words = "Every";
  for (const Unit& unit : kUnits) {
    if (unit.freq != rule.freq) continue;
    // An interval of 1 or less takes the singular without a number.
    words += " " + (rule.interval > 1 ? std::to_string(rule.interval) + " " + std::string(unit.many)
                                      : std::string(unit.one));
  }
  const bool gregorian = rule.rscale == nullptr || SameIcsName(rule.rscale, "GREGORIAN");
  if (!gregorian) words += " by the " + std::string(rule.rscale) + " calendar";
  const auto part = [&](std::string_view lead, const std::string& listed) {
    if (!listed.empty()) words.append(lead).append(listed);
  };
  part(" in week ", Listed(rule.by_week_no, [](short n) { return std::to_string(n); }));
  part(" in ", Listed(rule.by_month, [&](short m) { return MonthWord(m, gregorian); }));
  const std::string month_days = MonthDays(rule);
  // MonthDays shows by its leading "the " that it chose ordinals, which must not follow "on day";
  // a change of that wording has to be made in both places.
  part(month_days.starts_with("the ") ? " on " : " on day ", month_days);
  part(" on day of the year ", Listed(rule.by_year_day, [](short n) { return std::to_string(n); }));
  part(" on ", Listed(rule.by_day, DayWord));
  part(" at hour ", Listed(rule.by_hour, [](short n) { return std::to_string(n); }));
  part(" at minute ", Listed(rule.by_minute, [](short n) { return std::to_string(n); }));
  part(", the ", Listed(rule.by_set_pos, [](short n) { return Ordinal(n); }));
  // Closes the clause before it: MON and TUE with position -1 end as "on MON, TUE, the last of
  // these".
  if (rule.by_set_pos[0] != ICAL_RECURRENCE_ARRAY_MAX) words += " of these";
  return words;
}

std::string RuleEndInWords(const icalrecurrencetype& rule) {
  if (rule.count > 0) return ", " + std::to_string(rule.count) + (rule.count == 1 ? " time" : " times");
  if (icaltime_is_null_time(rule.until)) return "";
  return " until " + FormatDate(static_cast<int16_t>(rule.until.day), static_cast<int16_t>(rule.until.month),
                                static_cast<int16_t>(rule.until.year), kDatePrefix);
}

}  // namespace qel
