#pragma once
// The import and the export whole, for callers that keep no series file
// (the sync writes each line as an item this way).

#include <cstdint>
#include <string>
#include <string_view>

#include "calendar/ics/icalendar_import.h"
#include "calendar/schedule.h"

namespace qel {

// Every event and to-do of the text filed into the schedule (ReadIcalendar,
// PlaceImported); a file refused files nothing.
PlacedCounts ImportIcalendar(Schedule& schedule, std::string_view ics);

// Every line of the schedule file's bytes as an event or a to-do of its own
// (ItemsOfSchedule with no series), in the system's zone, stamped now.
std::string ExportIcalendar(std::string schedule_bytes, int16_t current_year);

}  // namespace qel
