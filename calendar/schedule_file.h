#pragma once
// QELCLDR.SKD, the schedule file in the current directory: read whole into
// the store and the undated list at start-up, written whole on save. The
// file is the undated list, the lines kept aside, the store in date order
// (a yearly entry once, under the current year), then "<*>".

#include <cstdint>
#include <functional>
#include <string>

#include "calendar/schedule.h"
#include "platform/machine/pc.h"
#include "screenlib/screen/screen_values.h"
#include "screenlib/dates/timing.h"

namespace qel {

// The progress row of a load: the lines filed so far and the space
// available, once every 26 lines from the first.
using LoadProgress = std::function<void(int32_t entries, int32_t space_available)>;

// Files every line of the file's bytes (cut to 78 characters, empty lines
// skipped); a missing end marker or a load stopped for room leaves its
// message pending. Lines after a stop are kept aside. Dirty count 0.
void ReadScheduleText(Schedule& schedule, std::string bytes, const LoadProgress& progress = nullptr);

// The whole file as a save writes it.
std::string ScheduleText(const Schedule& schedule);

// LoadSchedule: ReadScheduleText of QELCLDR.SKD with the load's rows on the
// screen; a file that cannot be read loads nothing.
void LoadSchedule(Pc& pc, const ScreenState& state, Schedule& schedule);

// Writes QELCLDR.SKD (a temporary file renamed over it when complete); dirty
// count 0 when written. Returns the DOS error, kDosOk when written; a
// failed write leaves the old file and the dirty count as they were.
int WriteSchedule(const Dos& dos, Schedule& schedule);

// SaveSchedule: WriteSchedule with its row 25; a failed write is flashed
// there.
int SaveSchedule(Pc& pc, ScreenState& state, TimingState& timing, Schedule& schedule);

// "##,###" of PRINT USING: right-aligned in `width` columns with thousands
// separated by commas; a number too wide comes whole after a "%".
std::string UsingNumber(int32_t value, int width);

}  // namespace qel
