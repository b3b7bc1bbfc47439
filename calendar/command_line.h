#pragma once
// What qelcldr does without its screen: the day's agenda on standard
// output, the alerts as they come, the schedule exported to iCalendar, an
// iCalendar file merged into it. QELCLDR.SKD is the one in the current
// directory.

#include <optional>
#include <string>
#include <vector>

namespace qel {

// The exit status of an option run, or nothing when the arguments start
// the calendar on its screen (no argument, or the span digit).
//   --agenda [YYYY-MM-DD]   the day's reminders, today by default
//   --alerts                each timed reminder's line at its time, until ended
//   --export-ics FILE       the schedule as iCalendar
//   --import-ics FILE       the file's events merged into the schedule
//   --help, --version
std::optional<int> RunCommandLine(const std::vector<std::string>& args);

}  // namespace qel
