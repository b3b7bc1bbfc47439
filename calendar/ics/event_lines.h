#pragma once
// What a schedule line says as an event, and the line an event's day
// gets: "21DEC26  10:00-11:30 Dentist @ Dr. Weber": the date, two blanks,
// the start (and end) of a timed one in columns 10-14 (and 16-20), so the
// day display's sort on columns 6-14 stays as it was, the summary, and the
// place after " @ " where the 78 columns allow. A yearly line has two
// blanks for its year.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/ics/ics_times.h"
#include "calendar/ics/recurrence.h"

namespace qel {

struct LineFields {
  int16_t year = 0;  // 0: yearly
  int16_t month = 0;
  int16_t day = 0;
  bool timed = false;
  int16_t hour = 0;
  int16_t minute = 0;
  bool ends = false;  // a timed one with an end
  int16_t end_hour = 0;
  int16_t end_minute = 0;
  std::string summary;  // CP437
  std::string location;
  bool operator==(const LineFields&) const = default;
};

// A dated line's event: the text after the date from column 10 (from
// column 8 in a yearly line typed as "25DEC  Christmas"), a time HH:MM or
// HH:MM-HH:MM at its start, the place after its last " @ ". Nothing for
// a note.
std::optional<LineFields> FieldsOfLine(std::string_view line, int16_t current_year);

// The line of those fields, cut to 78 characters, with no blanks at its end.
std::string LineOfFields(const LineFields& fields);

// A summary or place from another program as one line of CP437: line
// breaks, tabs and other control codes become blanks (a Ctrl-Z would end
// the DOS file there), blanks at either end go.
std::string OneLine(std::string text);

// The title other programs get for a line's text: OneLine's, and
// "(blank)" for none (calcurse takes no event without one, libical no
// empty SUMMARY).
std::string TitleOf(std::string text);

// The lines of one occurrence, a line for each day it covers within the
// window: an all-day one to the day before its end; a timed one that ends
// before its start's time next day on its first day only, with its end; a
// longer one with its start on the first day and its summary alone on the
// others. When it covers no day of the window, the line of its first day
// if `first_day_outside` (a single event is kept that way), else none.
std::vector<LineFields> DaysOfOccurrence(const LocalMoment& start, const std::optional<LocalMoment>& end,
                                         const std::string& summary, const std::string& location,
                                         const ImportWindow& window, bool first_day_outside);

}  // namespace qel
