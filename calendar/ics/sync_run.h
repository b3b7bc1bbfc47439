#pragma once
// `qelcldr --sync DIR`: QELCLDR.SKD in the current directory and the vdir
// DIR kept in step both ways, with QELCLDR.SYN beside the schedule saying
// what the last sync left. Safe to stop at any moment: items are renamed
// into place, then the schedule is replaced whole, then the state is
// written; a sync run again after a stop ends as one that was not stopped.

#include <string>

#include "platform/devices/clock.h"
#include "platform/dos/dos.h"

namespace qel {

// The exit status: 0 when both sides are in step, 1 when the sync could
// not go on (the reason on standard error; the schedule as it was). What
// changed on each side goes to standard error.
int RunSync(const Dos& dos, const LocalTime& today, const std::string& vdir);

}  // namespace qel
