#pragma once
// The open calendar kept in step with a CalDAV server: with QEL_SYNC_DIR
// set, the schedule is synced with that vdir (`qelcldr --sync DIR`, run
// beside the screen) before it is loaded and after each save, and
// QEL_SYNC_COMMAND (such as `vdirsyncer sync`, words split at blanks, no
// shell) runs before and after each sync. A sync that fails says so on row
// 25 and leaves the schedule as it was.

#include <optional>
#include <string>
#include <vector>

#include "calendar/calendar_run.h"

namespace qel {

struct SyncSetting {
  std::string dir;
  std::vector<std::string> command;  // none: no command
};

// From the settings' values; nothing when the folder is unset or empty.
std::optional<SyncSetting> SyncSettingOf(const char* dir, const char* command);

// The command, the sync and the command again, stopped at the first that
// fails: "" when all went well, else why, in a line for row 25. run_helper
// runs qelcldr-ics (RunIcsHelper), run_program any other program
// (RunCapturing); tests give their own.
using ProgramRunner = int (*)(const std::vector<std::string>& argv, std::string& output);
std::string SyncRound(const SyncSetting& setting, ProgramRunner run_helper, ProgramRunner run_program);

// Start-up, before the load: the sync of the setting in force, "Please
// wait" on row 23. What it has to say ("" when nothing) is flashed on row
// 25 by ShowSyncFailure once the month display is up.
std::string SyncBeforeLoad(CalendarRun& run);
void ShowSyncFailure(CalendarRun& run, std::string message);

// After a save that wrote the file: the sync, row 25 saying so; what it
// brought is loaded into the store. True when the store was loaded again
// (the view redraws what it shows).
bool SyncAfterSave(CalendarRun& run);

// The save of row 25 (SaveSchedule), then, when it wrote the file, the
// sync. True when the store holds what another program or the sync changed
// (the view redraws what it shows).
bool SaveAndSync(CalendarRun& run);

}  // namespace qel
