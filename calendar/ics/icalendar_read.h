#pragma once
// An iCalendar file read as the lines its events and to-dos give the
// schedule, before anything is filed: every VCALENDAR of the file and
// VEVENTs and VTODOs outside any, repeating events expanded into a dated
// line for each day of each occurrence in the years an import fills, what
// is left out counted with its reason.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/ics/recurrence.h"
#include "platform/terminal/cp437.h"

namespace qel {

// 1 January of last year to 31 December two years ahead: the widest span.
ImportWindow ImportWindowOf(int16_t current_year);

struct ImportedLine {
  std::string line;  // CP437, at most 78 characters, as the calendar files it
  // The occurrence of a series it stands for, as a RECURRENCE-ID value
  // (OccurrenceId); "" for a single event, a to-do, a yearly line and a
  // rule's note.
  std::string occurrence;
  // False for the summary of an event without a usable date: kept aside
  // as it stands, never read as a dated line.
  bool placeable = true;
  // Its place in the schedule file our export was made from (X-QEL-AT);
  // -1 for a line made from the event.
  int32_t position = -1;
};

struct ImportedItem {
  std::string uid;  // as the file has it; "" when none
  std::vector<ImportedLine> lines;  // date order, a rule's note last
  // From a repeating event (other than one plain yearly line) or one over
  // several days: the export sends it back as that one event.
  bool series = false;
  // A series' VTIMEZONEs and VEVENTs as read, unfolded, for QELCLDR.REP.
  std::string components;
};

struct ImportCounts {
  int32_t events = 0;     // VEVENTs (overrides among them) and VTODOs read
  int32_t cancelled = 0;  // left out
  int32_t undated = 0;    // no usable start: the summary kept as a note
  std::map<std::string, int32_t> not_understood;  // components of other kinds, by name; lines that are none
  int32_t going_on = 0;        // repeating past the window: a note names the rule
  int32_t cut = 0;             // more dates than an import counts: a note names the rule
  int32_t other_calendar = 0;  // RSCALE of another calendar: a note, no dates
  int32_t too_often = 0;       // more often than daily: a note, no dates
  int32_t over_five = 0;       // an event's occurrences past five on one day: left out
  Transliteration characters;
  std::set<std::string> unknown_zones;  // their times taken as local time
};

struct IcalendarReading {
  ImportWindow window;
  std::vector<ImportedItem> items;
  ImportCounts counts;
  std::string refusal;  // not empty: the file cannot be imported, for this reason
};

// Times are made local by the process's time zone (TZ).
IcalendarReading ReadIcalendar(std::string_view ics, int16_t current_year);

}  // namespace qel
