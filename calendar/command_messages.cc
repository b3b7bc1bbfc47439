/*
 * Prints a failure or the usage on standard error and returns the exit status for the caller to
 * pass on.
 */
#include "calendar/command_messages.h"

#include <cstdio>

namespace qel {

int CommandFailure(const std::string& message) {
  std::fprintf(stderr, "qelcldr: %s\n", message.c_str());
  return kCommandFailed;
}

int CommandUsage() {
  std::fprintf(stderr, "usage: %.*s\n", static_cast<int>(kCalendarHelp.usage.size()), kCalendarHelp.usage.data());
  return kCommandUsage;
}

}  // namespace qel
