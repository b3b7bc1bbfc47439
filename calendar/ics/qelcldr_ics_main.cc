// qelcldr-ics, the iCalendar part of the calendar: qelcldr hands it the
// options that read or write iCalendar, so that only they load libical.

#include <string>
#include <vector>

#include "calendar/ics/ics_command_line.h"
#include "platform/machine/settings.h"

int main(int argc, char** argv) {
  // qelcldr, which starts it, has told the settings file's unusable lines.
  qel::LoadSettings("qelcldr", qel::SettingsProblems::kQuiet);
  return qel::RunIcsCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}
