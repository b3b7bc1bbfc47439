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
#include "screenlib/dates/timing.h"
#include "screenlib/screen/screen_values.h"

namespace qel {

// The progress row of a load: the lines filed so far and the space
// available, once every 26 lines from the first.
using LoadProgress = std::function<void(int32_t entries, int32_t space_available)>;

// Files every line of the file's bytes (cut to 78 characters, empty lines
// skipped). Lines after a load stopped for room are kept aside. Dirty
// count 0; the bytes are the file as read (Disk). Returns what the load has
// to say ("" when nothing): the last of PlaceLine's messages, a load
// stopped for room, a missing end marker.
std::string ReadScheduleText(Schedule& schedule, std::string bytes, const LoadProgress& progress = nullptr);

// The file as last read or written (Disk): its lines as a merge counts
// them, though not in the file's order; its bytes from a Ctrl-Z on.
std::string DiskText(const Schedule& schedule);
// The bytes are those of the file as last read or written.
bool IsDiskFile(const Schedule& schedule, std::string_view bytes);
// The schedule was just written as `written` (its ScheduleText): that is
// the file the next save compares with.
void NoteWritten(Schedule& schedule, std::string_view written);

// The whole file as a save writes it: the undated list, the lines kept
// aside, the store (a yearly line once, and not at all when the notes or the
// lines kept aside hold it), "<*>", then the bytes from a Ctrl-Z on.
std::string ScheduleText(const Schedule& schedule);

// A read of QELCLDR.SKD: the DOS error, and what ReadScheduleText said.
struct ScheduleRead {
  int err = kDosOk;
  std::string message;
};

// ReadScheduleText of QELCLDR.SKD, read under its lock, keeping what the
// file was (Disk, DiskIdentity) for the next save. A missing file
// (kDosFileNotFound) is an empty schedule, one that cannot be read loads
// nothing.
ScheduleRead ReadScheduleFile(const Dos& dos, Schedule& schedule, const LoadProgress& progress = nullptr);

// LoadSchedule: ReadScheduleFile with the load's rows on the screen.
// Returns the message for the screen to show: the load's, or that a file
// that is there could not be read, which is never written over
// (schedule_save).
std::string LoadSchedule(Pc& pc, const ScreenState& state, Schedule& schedule);

// "##,###" of PRINT USING: right-aligned in `width` columns with thousands
// separated by commas; a number too wide comes whole after a "%".
std::string UsingNumber(int32_t value, int width);

}  // namespace qel
