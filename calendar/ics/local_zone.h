#pragma once
// The time zone an export writes timed lines in: the system's own (TZ,
// else /etc/localtime, else /etc/timezone) by its tz database name, with
// its VTIMEZONE from the system's zone data (from 1970 on). A system whose
// zone has no such name (a POSIX TZ rule) or is UTC gets its times in UTC.

#include <string>
#include <string_view>

namespace qel {

struct LocalZone {
  std::string tzid;        // "Europe/Berlin"; "" for UTC
  std::string definition;  // its VTIMEZONE, folded, CR LF
};

LocalZone SystemZone();

// The VTIMEZONE of a zone of the system's data by its name, its TZID that
// name; "" when the data has no such zone.
std::string ZoneDefinition(std::string_view name);

}  // namespace qel
