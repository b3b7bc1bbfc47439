#pragma once
// DATE and DATE-TIME values of an iCalendar file read with their zones, and
// the moments they stand for in the calendar's local time.

#include <libical/ical.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calendar/ics/content_lines.h"
#include "calendar/ics/ics_zones.h"

namespace qel {

// Where a property's TZID is looked up: the zones and the VCALENDAR of
// the component it is in (nullptr for one outside any).
struct ZoneScope {
  IcsZones& zones;
  const IcsComponent* calendar;
};

// YYYYMMDD, or YYYYMMDDTHHMMSS with Z for UTC or a TZID for its zone
// (floating without either); nothing for a value that is neither or no
// real date. A TZID no zone has leaves the time floating.
std::optional<icaltimetype> TimeOf(const IcsProperty& property, ZoneScope scope);
// Every value of a list property (EXDATE, RDATE; of a PERIOD its start).
std::vector<icaltimetype> TimesOf(const IcsProperty& property, ZoneScope scope);

// A moment of the calendar: a date, with the time of day when timed.
struct LocalMoment {
  int16_t year = 0;
  int16_t month = 0;
  int16_t day = 0;
  bool timed = false;
  int16_t hour = 0;
  int16_t minute = 0;
  bool operator==(const LocalMoment&) const = default;
  auto operator<=>(const LocalMoment&) const = default;
};

// In the local time zone: a date or a floating time as written, a UTC or
// zoned time converted. Nothing for a year the calendar cannot hold
// (before 1901, after 2099).
std::optional<LocalMoment> LocalOf(const icaltimetype& t);

// The instant, for comparing occurrences: seconds of UTC (a date or a
// floating time taken as if it were UTC).
int64_t InstantOf(const icaltimetype& t);

// As a RECURRENCE-ID value names an occurrence: 20270119 for a date,
// 20270119T160000Z for a UTC or zoned time, 20270119T170000 floating.
std::string OccurrenceId(const icaltimetype& t);

}  // namespace qel
