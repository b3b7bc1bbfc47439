#include "calendar/ics/ics_command_line.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "calendar/command_messages.h"
#include "calendar/ics/icalendar.h"
#include "calendar/ics/sync_run.h"
#include "calendar/schedule.h"
#include "calendar/schedule_file.h"
#include "platform/devices/clock.h"
#include "platform/dos/dos.h"
#include "platform/machine/settings.h"

namespace qel {

namespace {

// The widest span: the import keeps what it can.
constexpr int kImportSpan = 4;

int Export(const Dos& dos, const LocalTime& today, const std::string& file) {
  std::string bytes;
  if (const int err = dos.ReadWhole(kScheduleFileName, bytes); err != kDosOk) {
    return CommandFailure(FileProblem(dos, kScheduleFileName, err));
  }
  if (const int err = WriteHostFileWhole(file, ExportIcalendar(std::move(bytes), static_cast<int16_t>(today.year)));
      err != kDosOk) {
    return CommandFailure(FileProblem(file, err));
  }
  return 0;
}

int Import(const Dos& dos, const LocalTime& today, const std::string& file) {
  std::string ics;
  if (const int err = ReadHostFileWhole(file, ics); err != kDosOk) {
    return CommandFailure(FileProblem(file, err));
  }
  Schedule schedule;
  schedule.CurrentMonth = static_cast<int16_t>(today.month);
  SetSpan(schedule, kImportSpan);
  CreateStore(schedule, static_cast<int16_t>(today.year), static_cast<int16_t>(today.month),
              static_cast<int16_t>(today.day));
  std::string bytes;
  // No schedule yet: the import makes one. One it cannot read it leaves
  // alone, which a write would replace by the events alone.
  if (const int err = dos.ReadWhole(kScheduleFileName, bytes); err == kDosOk) {
    ReadScheduleText(schedule, std::move(bytes));
  } else if (err != kDosFileNotFound) {
    return CommandFailure(FileProblem(dos, kScheduleFileName, err) + "; nothing imported");
  }
  const ImportReport report = ImportIcalendar(schedule, ics);
  if (!report.parsed) return CommandFailure(file + " holds no iCalendar data");
  if (const int err = WriteSchedule(dos, schedule); err != kDosOk) {
    return CommandFailure(FileProblem(dos, kScheduleFileName, err) + "; nothing imported, the file is as it was");
  }
  std::string already;
  if (report.already_held > 0) already = ", " + std::to_string(report.already_held) + " already in the schedule";
  std::fprintf(stderr, "qelcldr: %d imported, %d kept aside (outside the years kept, a full day, or repeating "
               "otherwise than yearly)%s\n", report.placed, report.kept_aside, already.c_str());
  return 0;
}

}  // namespace

int RunIcsCommandLine(const std::vector<std::string>& args) {
  if (args.size() != 2) return CommandUsage();
  const std::unique_ptr<Clock> clock = ClockFromSetting(Setting("QEL_CLOCK"));
  const LocalTime today = clock->Now();
  const Dos dos(Setting("QEL_DRIVES"));
  if (args[0] == "--export-ics") return Export(dos, today, args[1]);
  if (args[0] == "--import-ics") return Import(dos, today, args[1]);
  if (args[0] == "--sync") return RunSync(dos, today, args[1]);
  return CommandUsage();
}

}  // namespace qel
