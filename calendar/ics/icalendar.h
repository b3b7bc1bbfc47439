#pragma once
// The schedule as iCalendar (RFC 5545) for phone and mail calendars, and
// their events merged into it, through libical.

#include <cstdint>
#include <string>
#include <string_view>

#include "calendar/schedule.h"

namespace qel {

// Every line of a schedule file: a dated entry as an all-day VEVENT of its
// date (a timed one when its text starts with HH:MM), a yearly entry with
// a yearly RRULE from its date this year, a note as a VTODO. Each keeps its
// line in X-QEL-LINE, so an import gives it back to the letter; UIDs come
// from the line, so they stay the same from one export to the next.
std::string ExportIcalendar(std::string schedule_bytes, int16_t current_year);

struct ImportReport {
  int placed = 0;      // events and to-dos filed in the store or the notes
  int kept_aside = 0;  // outside the span, their day full, or repeating otherwise
  int already_held = 0;  // the schedule had their line: nothing to add
  bool parsed = false;  // libical found a calendar, an event or a to-do
};

// Files the events and to-dos of an iCalendar text into the schedule as
// the calendar files lines: an all-day event as DDMMMYY and two blanks, a
// timed one with "HH:MM " (local time) before its summary, a yearly one as
// a yearly entry, a to-do as a note; our own line comes back as it was
// unless the event was moved or renamed since. Cancelled events are left
// out, lines the schedule has already are not added again, and what finds
// no place is kept aside, to be written back with the file.
ImportReport ImportIcalendar(Schedule& schedule, std::string_view ics);

}  // namespace qel
