#pragma once
// The schedule as the sync sees it: its lines, one each as QELCLDR.SKD
// holds them, and a line taken out again.

#include <string>
#include <string_view>
#include <vector>

#include "calendar/schedule.h"

namespace qel {

// Every line as a save writes it (a yearly entry once), without the end
// marker.
std::vector<std::string> ScheduleLines(const Schedule& schedule);

// The store holds the line (in a slot of its date), so it is there once
// however often it is filed.
bool StoreHolds(const Schedule& schedule, std::string_view line);

// Takes one copy of the line out of the schedule: from the store (every
// copy of a yearly entry), else the undated list, else the lines kept
// aside. False when the schedule does not hold it.
bool RemoveScheduleLine(Schedule& schedule, std::string_view line);

}  // namespace qel
