/*
 * Writes the schedule to its file without losing what another program put there. WriteSchedule
 * runs WriteUnderLock, which replaces the file on condition that its identity is still the one
 * noted in the schedule; if not, it merges, retries, or has KeepBeside write a second file. The
 * state that ties saves together is the schedule's Disk, DiskIdentity and DirtyCount, which Wrote
 * renews after a successful write of the file itself. SaveSchedule adds the screen row and the
 * message, WriteWholeSchedule the day display's lease.
 */
#include "calendar/schedule_save.h"

#include <utility>

#include "calendar/day_list.h"
#include "calendar/schedule_file.h"
#include "calendar/schedule_merge.h"
#include "platform/machine/diagnostic_log.h"
#include "screenlib/input/blank_rows.h"
#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/input/prompts.h"
#include "screenlib/input/text_cursor.h"

namespace qel {

namespace {

constexpr int16_t kSaveRow = 25;
constexpr double kMessageAlarm = 2.0;

// The file as written is what the next save compares with.
void Wrote(Schedule& schedule, std::string_view bytes, const FileIdentity& written) {
  // NoteWritten works out the file's lines from the schedule itself, so the schedule must already
  // hold what `bytes` says; a merge therefore moves its result in before calling this.
  NoteWritten(schedule, bytes);
  schedule.DiskIdentity = written;
  schedule.DirtyCount = 0;
}

ScheduleSave KeepBeside(const Dos& dos, const Schedule& schedule, int why) {
  const int err = dos.WriteWhole(kScheduleBesideName, ScheduleText(schedule));
  // A failure here reports the error of this second write, since nothing was saved at all;
  // otherwise `why` tells what kept the file itself from being written. Neither way touches
  // DirtyCount or the noted disk state, so the next save compares with the same base.
  if (err != kDosOk) return {SaveOutcome::kFailed, err};
  return {SaveOutcome::kKeptBeside, why};
}

// An empty store of the same span and day.
Schedule EmptyLike(const Schedule& schedule) {
  Schedule empty;
  empty.YearsBack = schedule.YearsBack;
  empty.YearsAhead = schedule.YearsAhead;
  empty.TextPoolBytes = schedule.TextPoolBytes;
  CreateStore(empty, schedule.CurrentYear, schedule.CurrentMonth, schedule.CurrentDay);
  return empty;
}

// Pre: the caller holds the file's lock; `theirs` is the file another
// program wrote, as read.
ScheduleSave WriteMerged(const Dos& dos, Schedule& schedule, const std::string& mine, const std::string& theirs,
                         const FileIdentity& their_file) {
  // The merge is loaded into a schedule of its own, so the caller's stays whole if the write below
  // fails or the text has to go beside the file.
  Schedule merged = EmptyLike(schedule);
  ReadScheduleText(merged, MergeScheduleTexts(DiskText(schedule), mine, theirs));
  // What is written is the merged schedule's own save text, not the merge result, so the file gets
  // the usual order and one copy of a yearly line.
  std::string text = ScheduleText(merged);
  FileIdentity written;
  const int err = dos.WriteWhole(kScheduleFileName, text, FileKeeping::kDurable, &their_file, &written);
  // Changed again under the lock: a program that takes none is at work.
  if (err == kDosFileChanged) return KeepBeside(dos, schedule, err);
  if (err != kDosOk) return {SaveOutcome::kFailed, err};
  // The caller's schedule is replaced only once the file is on disk; from here on it holds the
  // other program's lines too.
  schedule = std::move(merged);
  Wrote(schedule, text, written);
  return {SaveOutcome::kMerged, kDosOk};
}

void WriteAt(Pc& pc, const ScreenState& state, int16_t row, Color color_entry, std::string_view text) {
  HideCursorAt(pc, row, 1);
  SelectColor(pc, state, color_entry);
  pc.video.Write(text);
}

ScheduleSave WriteUnderLock(const Dos& dos, Schedule& schedule, int wait_ms) {
  FileLock lock;
  // Only a lock held by another program past the wait ends the save here; after any other result
  // the identity check in WriteWhole still guards the file. The lock lasts until this function
  // returns, so it covers the merge as well.
  if (dos.Lock(kScheduleFileName, lock, wait_ms) == kDosFileInUse) return KeepBeside(dos, schedule, kDosFileInUse);
  std::string mine = ScheduleText(schedule);
  FileIdentity written;
  // The first try expects the file last read or written. A different identity gives
  // kDosFileChanged, which starts the comparison below instead of ending the save.
  int err = dos.WriteWhole(kScheduleFileName, mine, FileKeeping::kDurable, &schedule.DiskIdentity, &written);
  if (err == kDosFileChanged) {
    std::string theirs;
    FileIdentity their_file;
    err = dos.ReadWhole(kScheduleFileName, theirs, &their_file);
    // The identity may differ while the bytes do not, so the content decides: different bytes are
    // merged, equal ones go on to a plain rewrite. The base of the merge is the schedule's Disk,
    // which is why Wrote must not run before it.
    if (err == kDosOk && !IsDiskFile(schedule, theirs)) return WriteMerged(dos, schedule, mine, theirs, their_file);
    if (err != kDosOk && err != kDosFileNotFound) return KeepBeside(dos, schedule, err);
    // Taken away meanwhile, or written again as it was (a sync that
    // brought nothing): what the calendar shows is the file again.
    if (err == kDosFileNotFound) their_file = FileIdentity();
    // The second try expects the file just seen, or the empty identity when it was missing. There
    // is no third: another change in between sends the schedule beside the file.
    err = dos.WriteWhole(kScheduleFileName, mine, FileKeeping::kDurable, &their_file, &written);
    if (err == kDosFileChanged) return KeepBeside(dos, schedule, err);
  }
  if (err != kDosOk) return {SaveOutcome::kFailed, err};
  Wrote(schedule, mine, written);
  return {SaveOutcome::kWritten, kDosOk};
}

}  // namespace

ScheduleSave WriteSchedule(const Dos& dos, Schedule& schedule, int wait_ms) {
  const ScheduleSave save = WriteUnderLock(dos, schedule, wait_ms);
  // Not written as the calendar holds it: the log says why.
  if (save.outcome == SaveOutcome::kFailed || save.outcome == SaveOutcome::kKeptBeside) {
    LogFileFailure("save", kScheduleFileName, save.err);
  }
  return save;
}

ScheduleSave WriteWholeSchedule(const Dos& dos, Schedule& schedule, DayListLease* day_lease, int wait_ms) {
  const auto write = [&] { return WriteSchedule(dos, schedule, wait_ms); };
  if (day_lease == nullptr) return write();
  return day_lease->WhileBack(write);
}

std::string SaveMessage(const ScheduleSave& save) {
  switch (save.outcome) {
    case SaveOutcome::kWritten:
      return "";
    case SaveOutcome::kMerged:
      return "< QELCLDR.SKD was changed elsewhere!  Its changes and yours are saved. >";
    case SaveOutcome::kKeptBeside:
      if (save.err == kDosFileInUse) return "< QELCLDR.SKD is in use elsewhere!  Yours is saved as QELCLDR.SKD.NEW >";
      return "< QELCLDR.SKD cannot be read!  Yours is saved as QELCLDR.SKD.NEW >";
    case SaveOutcome::kFailed:
      break;
  }
  // Reached by kFailed alone, as the other outcomes return inside the switch.
  if (save.err == kDosPathNotFound) return "< QELCLDR.SKD not saved!  It is a link to no file! >";
  return "< QELCLDR.SKD not saved!  The disk is full or cannot be written! >";
}

std::string UnsavedLine(const ScheduleSave& save) {
  const std::string name(kScheduleFileName);
  switch (save.outcome) {
    case SaveOutcome::kWritten:
    case SaveOutcome::kMerged:
      return "";
    // Unlike a merge, which also left the file with the calendar's changes, this outcome has to be
    // told, along with where the changes are.
    case SaveOutcome::kKeptBeside:
      return "qelcldr: " + name + " not saved: " + HostReason(save.err) + "; the changes are in " +
             std::string(kScheduleBesideName);
    case SaveOutcome::kFailed:
      break;
  }
  return "qelcldr: " + name + " not saved: " + HostReason(save.err);
}

ScheduleSave SaveSchedule(Pc& pc, ScreenState& state, TimingState& timing, Schedule& schedule) {
  ClearRows(pc, state, 80, kSaveRow, kSaveRow, Color::kPlain);
  WriteAt(pc, state, kSaveRow, Color::kFooter, " Saving Reminder Schedule File:  QELCLDR.SKD ");
  // The save is finished before any message is flashed, and the caller gets the same result the
  // message was made from.
  const ScheduleSave save = WriteSchedule(pc.dos, schedule);
  const std::string message = SaveMessage(save);
  if (!message.empty()) {
    FlashMessage(pc, state, timing, {.message = message, .row = kSaveRow, .alarm = kMessageAlarm});
  }
  return save;
}

}  // namespace qel
