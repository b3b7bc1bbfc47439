#pragma once
// The occurrences of a repeating event in the years an import fills, by
// libical's recurrence iterator: every RRULE part, RDATE and EXDATE, in the
// event's own zone. Bounded whatever the rule: each rule is iterated from
// the window's start (or counted from its first date) to the window's end
// only, and at most so many times; rules of another calendar scale and
// rules more often than daily are not expanded.

#include <libical/ical.h>

#include <cstdint>
#include <string>
#include <vector>

#include "calendar/ics/content_lines.h"
#include "calendar/ics/ics_times.h"

namespace qel {

// The years an import expands into, 1 January of the first to 31 December
// of the last.
struct ImportWindow {
  int16_t first_year = 0;
  int16_t last_year = 0;
};

enum class Expansion {
  kDates,          // the occurrences are below
  kOtherCalendar,  // RSCALE of a calendar other than the Gregorian
  kTooOften,       // HOURLY, MINUTELY or SECONDLY
};

struct Occurrences {
  Expansion expansion = Expansion::kDates;
  std::string scale;  // the RSCALE of kOtherCalendar
  // Ascending, without the EXDATEs: those that start in the window or up
  // to a month before it (an event over several days may reach into it).
  std::vector<icaltimetype> starts;
  bool goes_on = false;  // occurrences after the window, or more than an import takes
  bool cut = false;      // a COUNT too large to be counted up to the window's end
};

// Pre: event has an RRULE or an RDATE; start is its DTSTART.
Occurrences OccurrencesOf(const IcsDocument& document, const IcsComponent& event, const icaltimetype& start,
                          ZoneScope scope, const ImportWindow& window);

// Whether a rule part of the event asks for more than one year's own day:
// false for FREQ=YEARLY alone or by the start's own month and day, with no
// end, no exceptions and no further dates, which a yearly line says.
bool PlainlyYearly(const IcsDocument& document, const IcsComponent& event, const icaltimetype& start);

}  // namespace qel
