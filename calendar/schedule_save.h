#pragma once
// Saving the calendar's schedule with other programs about: under the
// file's lock, QELCLDR.SKD is replaced only while it is still the file the
// calendar read or last wrote. When another program has changed it since,
// its changes and the calendar's are merged (schedule_merge), written, and
// the schedule takes the merged file in; where no merge can be made (the
// file cannot be read, or another program holds it past the wait), the
// calendar's schedule goes beside it as QELCLDR.SKD.NEW and the file is
// left alone.

#include <string>
#include <string_view>

#include "calendar/schedule.h"
#include "platform/dos/file_lock.h"
#include "platform/machine/pc.h"
#include "screenlib/screen/screen_values.h"
#include "screenlib/dates/timing.h"

namespace qel {

class DayListLease;

inline constexpr std::string_view kScheduleBesideName = "QELCLDR.SKD.NEW";

enum class SaveOutcome {
  kWritten,     // the file replaced by the schedule
  kMerged,      // another program's changes merged in: the schedule holds them too
  kKeptBeside,  // written as QELCLDR.SKD.NEW; `err` says why the file could not be
  kFailed,      // nothing written; `err` says why
};

struct ScheduleSave {
  SaveOutcome outcome = SaveOutcome::kFailed;
  int err = kDosOk;
};

// Writes QELCLDR.SKD as above, waiting at most wait_ms for another
// program's lock. Dirty count 0 when the file was written or merged; it
// stays as it was when the schedule went beside the file or nothing was
// written, so a later save tries again.
ScheduleSave WriteSchedule(const Dos& dos, Schedule& schedule, int wait_ms = kLockWaitMs);

// What the end of the program saves, and SIGHUP, SIGTERM, SIGINT or
// SIGQUIT while a display is up: WriteSchedule of the schedule as it
// stands, the day display's lines (`day_lease`, when one is held) put back
// around the write and out again after it.
ScheduleSave WriteWholeSchedule(const Dos& dos, Schedule& schedule, DayListLease* day_lease, int wait_ms);

// What the calendar says of a save that did not simply write the file
// (a one-line message of its kind); "" for kWritten.
std::string SaveMessage(const ScheduleSave& save);

// What the program says on standard error when it ends by a signal after
// a save that left the file without the calendar's changes ("qelcldr:
// QELCLDR.SKD not saved: No space left on device"); "" when it has them.
std::string UnsavedLine(const ScheduleSave& save);

// SaveSchedule: WriteSchedule with its row 25 written while it works; what
// SaveMessage says is flashed there.
ScheduleSave SaveSchedule(Pc& pc, ScreenState& state, TimingState& timing, Schedule& schedule);

}  // namespace qel
