#pragma once
// The options of qelcldr that read or write iCalendar, run by its
// iCalendar part qelcldr-ics (the only program that loads libical).

#include <string>
#include <vector>

namespace qel {

// The exit status of the option run; args as qelcldr was given them.
//   --export-ics FILE       the schedule as iCalendar
//   --import-ics FILE       the file's events merged into the schedule
//   --sync DIR              the schedule and the vdir DIR kept in step
int RunIcsCommandLine(const std::vector<std::string>& args);

}  // namespace qel
