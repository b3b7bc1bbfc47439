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
    "       qelcldr --agenda [FROM [TO]] [--days N] [--tsv]\n"
    "                                       the reminders of a day (today by default), of the days\n"
    "                                       FROM to TO (YYYY-MM-DD) or of N days from FROM, each day\n"
    "                                       under its date; --tsv: DATE, TIME, TEXT a line, tab apart\n"
    "       qelcldr --alerts                waits; at each timed reminder's time prints its line and\n"
    "                                       runs QEL_NOTIFY with it, until ended (SIGTERM, Ctrl-C)\n"
    "       qelcldr --export-ics FILE|-     the schedule as iCalendar (- standard output)\n"
    "       qelcldr --import-ics FILE|-     an iCalendar file's events merged into QELCLDR.SKD\n"
    "                                       (- standard input)\n"
    "       qelcldr --sync DIR              QELCLDR.SKD and the vdir DIR kept in step both ways\n"
    "       qelcldr --help | --version\n"
    "QELCLDR.SKD is the one in the current directory. With QEL_SYNC_DIR (a vdir) set, the\n"
    "calendar syncs with it before it loads and after each save, QEL_SYNC_COMMAND (such as\n"
    "vdirsyncer sync) run before and after. Examples:\n"
    "       qelcldr --agenda --days 7                 the coming week\n"
    "       qelcldr --agenda 2027-01-01 2027-01-31 --tsv | cut -f2,3\n"
    "       curl -s https://example.org/club.ics | qelcldr --import-ics -"};

// "qelcldr: MESSAGE" on standard error; kCommandFailed.
int CommandFailure(const std::string& message);
// The usage on standard error; kCommandUsage.
int CommandUsage();

}  // namespace qel
