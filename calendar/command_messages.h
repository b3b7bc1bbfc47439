#pragma once
// What qelcldr's options say: the usage, and their failures on standard
// error with the exit status that goes with them. Shared by qelcldr and
// its iCalendar part qelcldr-ics, which speaks as qelcldr.

#include <string>

#include "platform/machine/program_help.h"

namespace qel {

inline constexpr int kCommandFailed = 1;
inline constexpr int kCommandUsage = 2;

inline constexpr ProgramHelp kCalendarHelp = {
    "qelcldr",
    "qelcldr [2|3|4]                 the calendar; the digit answers how many years to keep\n"
    "       qelcldr --agenda [YYYY-MM-DD]   the day's reminders (today by default), by the menu's rules\n"
    "       qelcldr --alerts                waits; at each timed reminder's time prints its line and\n"
    "                                       runs QEL_NOTIFY with it, until ended (SIGTERM, Ctrl-C)\n"
    "       qelcldr --export-ics FILE       the schedule as iCalendar\n"
    "       qelcldr --import-ics FILE       an iCalendar file's events merged into QELCLDR.SKD\n"
    "       qelcldr --sync DIR              QELCLDR.SKD and the vdir DIR kept in step both ways\n"
    "       qelcldr --help | --version\n"
    "QELCLDR.SKD is the one in the current directory. With QEL_SYNC_DIR (a vdir) set, the\n"
    "calendar syncs with it before it loads and after each save, QEL_SYNC_COMMAND (such as\n"
    "vdirsyncer sync) run before and after."};

// "qelcldr: MESSAGE" on standard error; kCommandFailed.
int CommandFailure(const std::string& message);
// The usage on standard error; kCommandUsage.
int CommandUsage();

}  // namespace qel
