#include "calendar/schedule_update.h"

#include <utility>

#include "calendar/schedule_file.h"

namespace qel {

int UpdateScheduleFile(const Dos& dos, Schedule& schedule, const std::function<bool(Schedule&)>& change,
                       std::string_view not_done, std::string& problem, int wait_ms) {
  const auto said = [&](int err, std::string_view after) {
    problem = FileProblem(dos, kScheduleFileName, err) + "; " + std::string(not_done) + std::string(after);
    return err;
  };
  // Temporary files a killed writer left beside the schedule go.
  dos.RemoveStaleTemporaries("");
  FileLock lock;
  // Where no lock file can be made, the change goes on without one: the
  // file is still replaced only while it is the one read.
  if (dos.Lock(kScheduleFileName, lock, wait_ms) == kDosFileInUse) {
    return said(kDosFileInUse, ", try again");
  }
  int err = ReadScheduleFile(dos, schedule).err;
  if (err != kDosOk && err != kDosFileNotFound) {
    return said(err, "");
  }
  if (!change(schedule)) return kDosOk;
  std::string text = ScheduleText(schedule);
  FileIdentity written;
  err = dos.WriteWhole(kScheduleFileName, text, FileKeeping::kDurable, &schedule.DiskIdentity, &written);
  if (err != kDosOk) {
    return said(err, ", the file is as it was");
  }
  NoteWritten(schedule, text);
  schedule.DiskIdentity = written;
  schedule.DirtyCount = 0;
  return kDosOk;
}

}  // namespace qel
