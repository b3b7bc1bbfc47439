#pragma once
// The lines an iCalendar file gives, filed into the schedule as the
// calendar files lines, and what the import says about it.

#include <cstdint>
#include <string>
#include <vector>

#include "calendar/ics/icalendar_read.h"
#include "calendar/schedule.h"

namespace qel {

struct PlacedCounts {
  int32_t added = 0;       // filed in the store or the notes
  int32_t already = 0;     // the schedule had the line: nothing added
  int32_t kept_aside = 0;  // outside the years kept or on a full day: written back with the file
};

// Files every line of the items. A dated line the schedule holds is not
// added again (a day holds a line once); the n-th copy of a note is added
// only when the schedule holds fewer than n, so a second import adds
// nothing while a note the file has twice comes in twice. The schedule is
// looked through once, so an import takes time in proportion to its lines.
PlacedCounts PlaceImported(Schedule& schedule, const std::vector<ImportedItem>& items);

// What the import says on standard error, a line each, "qelcldr: " before
// each: the counts, what was left out and why, the characters given a
// near form, the zones not known.
std::vector<std::string> ImportMessages(const IcalendarReading& reading, const PlacedCounts& placed);

}  // namespace qel
