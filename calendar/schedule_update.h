#pragma once
// A change of QELCLDR.SKD made without the calendar's screen (an import, a
// sync): read, changed and written back under the file's lock, so that no
// other program of the suite writes it meanwhile. An open calendar takes
// the change in at its next save (schedule_save).

#include <functional>
#include <string>
#include <string_view>

#include "calendar/schedule.h"
#include "platform/dos/dos.h"
#include "platform/dos/file_lock.h"

namespace qel {

// Reads QELCLDR.SKD into `schedule` (made by the caller with its span:
// CreateStore), runs `change`, and when it returns true writes the schedule
// back before the lock is let go. A missing file is an empty schedule; a
// file that cannot be read, a lock another program holds past wait_ms, or
// a write that fails end it with that DOS error, and `problem` says why in
// one line for standard error ("PATH: REASON; " and `not_done`, such as
// "nothing imported"); nothing is written then.
int UpdateScheduleFile(const Dos& dos, Schedule& schedule, const std::function<bool(Schedule&)>& change,
                       std::string_view not_done, std::string& problem, int wait_ms = kLockWaitMs);

}  // namespace qel
