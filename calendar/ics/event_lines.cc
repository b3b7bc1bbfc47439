/*
 * Takes a dated schedule line apart into fields, puts fields back together as a line, and spreads
 * one occurrence of an event over the days it covers. FieldsOfLine and LineOfFields go opposite
 * ways, though what the line length cuts off does not come back. DaysOfOccurrence gives fields,
 * not text: its caller passes each to LineOfFields. No state is kept between calls.
 */
#include "calendar/ics/event_lines.h"

#include <cstdio>

#include "calendar/entry_text.h"
#include "calendar/schedule.h"
#include "calendar/schedule_dates.h"

namespace qel {

namespace {

constexpr size_t kTextColumn = 10;
constexpr std::string_view kPlaceMark = " @ ";

std::string Clock(int16_t hour, int16_t minute) {
  char text[80];
  std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
  return text;
}

LineFields DayLine(const LocalMoment& day, const std::string& summary, const std::string& location) {
  LineFields fields;
  fields.year = day.year;
  fields.month = day.month;
  fields.day = day.day;
  fields.summary = summary;
  fields.location = location;
  return fields;
}

// Clears the clock as well as the flag, so that two moments of one day compare equal.
LocalMoment DateOf(LocalMoment moment) {
  moment.timed = false;
  moment.hour = 0;
  moment.minute = 0;
  return moment;
}

LocalMoment NextDay(LocalMoment day) {
  StepDayForward(day.day, day.month, day.year);
  return day;
}

}  // namespace

std::optional<LineFields> FieldsOfLine(std::string_view line, int16_t current_year) {
  const std::optional<EntryDate> date = DateOfEntry(line, current_year);
  if (!date) return std::nullopt;
  LineFields fields;
  fields.year = date->year;
  fields.month = date->month;
  fields.day = date->day;
  const EntryText entry = TextOfEntry(line);
  fields.timed = ClockAt(entry.time, fields.hour, fields.minute);
  // The end starts after "HH:MM-", at index 6.
  fields.ends = entry.time.size() > 5 && ClockAt(entry.time.substr(6), fields.end_hour, fields.end_minute);
  std::string_view text = entry.text;
  // The last mark counts: "Lunch @ noon @ Cafe" gives the summary "Lunch @ noon" and the place
  // "Cafe".
  const size_t place = text.rfind(kPlaceMark);
  if (place != std::string_view::npos) {
    fields.location = std::string(text.substr(place + kPlaceMark.size()));
    text = text.substr(0, place);
  }
  fields.summary = std::string(text);
  return fields;
}

std::string LineOfFields(const LineFields& fields) {
  std::string line = FormatDate(fields.day, fields.month, fields.year == 0 ? 2000 : fields.year, kDatePrefix);
  // 2000 above only fills the two year digits, which are blanked here.
  if (fields.year == 0) line.replace(5, 2, "  ");
  line.resize(kTextColumn - 1, ' ');
  if (fields.timed) {
    line += Clock(fields.hour, fields.minute);
    if (fields.ends) line += "-" + Clock(fields.end_hour, fields.end_minute);
    line += ' ';
  }
  line += fields.summary;
  // The place only where at least a word of it fits.
  if (!fields.location.empty() && line.size() + kPlaceMark.size() < kScheduleLineLength) {
    // A line of 74 characters takes the mark and one character of the place; one of 75 goes
    // without.
    line.append(kPlaceMark).append(fields.location);
  }
  if (line.size() > kScheduleLineLength) line.resize(kScheduleLineLength);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::string OneLine(std::string text) {
  for (char& c : text) {
    // The cast keeps CP437 bytes from 0x80 up from counting as negative, and so as control codes.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  text.erase(text.find_last_not_of(' ') + 1);
  text.erase(0, first);
  return text;
}

std::string TitleOf(std::string text) {
  text = OneLine(std::move(text));
  return text.empty() ? "(blank)" : text;
}

std::vector<LineFields> DaysOfOccurrence(const LocalMoment& start, const std::optional<LocalMoment>& end,
                                         const std::string& summary, const std::string& location,
                                         const ImportWindow& window, bool first_day_outside) {
  const LocalMoment first_day = DateOf(start);
  LocalMoment last_day = first_day;  // the last day it covers
  LineFields first = DayLine(first_day, summary, location);
  first.timed = start.timed;
  first.hour = start.hour;
  first.minute = start.minute;
  if (!start.timed) {
    // An all-day end is the day after the last: 24 to 27 December covers 24, 25 and 26. An end on
    // the next day or earlier leaves one day.
    if (end && !end->timed && DateOf(*end) > NextDay(first_day)) {
      last_day = DateOf(*end);
      StepDayBack(last_day.day, last_day.month, last_day.year);
    }
  } else if (end && *end > start) {
    const bool same_day = DateOf(*end) == first_day;
    // 22:00 to 02:00 stays one line with its end; 10:00 to 10:00 next day is not overnight and
    // gets two lines, neither with an end.
    const bool overnight = DateOf(*end) == NextDay(first_day) &&
                           (end->hour < start.hour || (end->hour == start.hour && end->minute < start.minute));
    if (same_day || overnight) {
      first.ends = true;
      first.end_hour = end->hour;
      first.end_minute = end->minute;
    } else {
      last_day = DateOf(*end);
      // An end at midnight covers nothing of its own day.
      if (end->hour == 0 && end->minute == 0) StepDayBack(last_day.day, last_day.month, last_day.year);
    }
  }
  const LocalMoment window_first{window.first_year, 1, 1};
  const LocalMoment window_last{window.last_year, 12, 31};
  std::vector<LineFields> days;
  // Only days inside the window are walked, however long the event. If it began before the window,
  // no line carries its start time.
  for (LocalMoment day = std::max(first_day, window_first); day <= std::min(last_day, window_last); day = NextDay(day)) {
    days.push_back(day == first_day ? first : DayLine(day, summary, location));
  }
  if (days.empty() && first_day_outside) days.push_back(first);
  return days;
}

}  // namespace qel
