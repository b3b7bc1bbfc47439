#pragma once
// qelcldr-ics, the calendar's iCalendar part, run by qelcldr: only the
// options that read or write iCalendar load libical and ICU, so no other
// start of the calendar pays for them. It lives in libexec/qel beside the
// bin directory of qelcldr, in an installation as in a build tree.

#include <string>
#include <vector>

#include "platform/dos/captured_program.h"

namespace qel {

// The status RunIcsHelper gives when the program could not be started.
inline constexpr int kIcsHelperNotStarted = kProgramNotStarted;

// Where qelcldr-ics is for the running qelcldr.
std::string IcsHelperPath();

// qelcldr-ics in place of the running program, given args (qelcldr's own,
// without the program name) and the same standard input and output.
// Returns only when it cannot be started: the errno.
int ExecIcsHelper(const std::vector<std::string>& args);

// qelcldr-ics run beside a program that holds the terminal: its standard
// input is /dev/null and what it writes on standard output and error comes
// back in output. Returns its exit status once it ends (128 + the signal
// that ended it), or kIcsHelperNotStarted with the reason in output.
int RunIcsHelper(const std::vector<std::string>& args, std::string& output);

}  // namespace qel
