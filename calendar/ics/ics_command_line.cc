#include "calendar/ics/ics_command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include "calendar/command_messages.h"
#include "calendar/ics/icalendar_import.h"
#include "calendar/ics/icalendar_read.h"
#include "calendar/ics/icalendar_write.h"
#include "calendar/ics/local_zone.h"
#include "calendar/ics/series_file.h"
#include "calendar/ics/sync_run.h"
#include "calendar/schedule.h"
#include "calendar/schedule_file.h"
#include "calendar/schedule_update.h"
#include "platform/devices/clock.h"
#include "platform/dos/dos.h"
#include "platform/machine/settings.h"

namespace qel {

namespace {

// The widest span: the import keeps what it can.
constexpr int kImportSpan = 4;
// No calendar is this large; a larger file is refused before it is read,
// so a sparse file of gigabytes costs nothing.
constexpr int64_t kLargestIcs = int64_t{64} << 20;
constexpr std::string_view kStandardStream = "-";

// The iCalendar text of FILE, or of standard input for "-".
int ReadIcs(const std::string& file, std::string& ics) {
  const std::string too_large = file + " is larger than 64 MB: no calendar is, nothing imported";
  if (file != kStandardStream) {
    struct stat info {};
    if (stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > kLargestIcs) {
      return CommandFailure(too_large);
    }
    if (const int err = ReadHostFileWhole(file, ics); err != kDosOk) {
      return CommandFailure(FileProblem(file, err));
    }
    if (static_cast<int64_t>(ics.size()) > kLargestIcs) return CommandFailure(too_large);
    return 0;
  }
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got == 0) return 0;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return CommandFailure(FileProblem("the standard input", DosErrorFromErrno(errno)));
    ics.append(buffer, static_cast<size_t>(got));
    if (static_cast<int64_t>(ics.size()) > kLargestIcs) {
      return CommandFailure("the standard input holds more than 64 MB: no calendar does, nothing imported");
    }
  }
}

// The moment of the export in UTC, from the clock (virtual in tests).
std::string StampOf(const LocalTime& now) {
  std::tm local{};
  local.tm_year = now.year - 1900;
  local.tm_mon = now.month - 1;
  local.tm_mday = now.day;
  const int64_t seconds = now.micros_since_midnight / 1'000'000;
  local.tm_hour = static_cast<int>(seconds / 3600);
  local.tm_min = static_cast<int>(seconds / 60 % 60);
  local.tm_sec = static_cast<int>(seconds % 60);
  local.tm_isdst = -1;
  const time_t when = mktime(&local);
  std::tm utc{};
  gmtime_r(&when, &utc);
  char text[80];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

int Export(const Dos& dos, const LocalTime& today, const std::string& file) {
  std::string bytes;
  if (const int err = dos.ReadWhole(kScheduleFileName, bytes); err != kDosOk) {
    return CommandFailure(FileProblem(dos, kScheduleFileName, err));
  }
  std::string series;
  dos.ReadWhole(kSeriesFileName, series);  // none: no line came from a repeating event
  const ExportSetting setting{static_cast<int16_t>(today.year), StampOf(today), SystemZone()};
  const std::string ics = IcalendarOfItems(ItemsOfSchedule(std::move(bytes), series, setting));
  if (file == kStandardStream) {
    if (std::fwrite(ics.data(), 1, ics.size(), stdout) != ics.size() || std::fflush(stdout) != 0) {
      return CommandFailure(FileProblem("the standard output", DosErrorFromErrno(errno)));
    }
    return 0;
  }
  // Temporary files a killed export left beside the file go.
  RemoveStaleTemporariesIn(std::filesystem::absolute(file).parent_path().string());
  if (const int err = WriteHostFileWhole(file, ics); err != kDosOk) {
    return CommandFailure(FileProblem(file, err));
  }
  return 0;
}

// QELCLDR.REP after the import: the series it read replace what it knew of them.
int SaveSeries(const Dos& dos, const std::vector<ImportedItem>& items) {
  std::string bytes;
  const bool present = dos.ReadWhole(kSeriesFileName, bytes) == kDosOk;
  std::vector<SeriesRecord> records = ReadSeriesFile(bytes);
  const size_t before = records.size();
  MergeSeries(records, items);
  const bool changed = records.size() != before ||
                       std::any_of(items.begin(), items.end(), [](const ImportedItem& item) { return item.series; });
  if (!changed || (records.empty() && !present)) return kDosOk;
  return dos.WriteWhole(kSeriesFileName, SeriesFileText(records));
}

int Import(const Dos& dos, const LocalTime& today, const std::string& file) {
  std::string ics;
  if (const int status = ReadIcs(file, ics); status != 0) return status;
  const IcalendarReading reading = ReadIcalendar(ics, static_cast<int16_t>(today.year));
  const std::string name = file == kStandardStream ? "the standard input" : file;
  if (!reading.refusal.empty()) return CommandFailure(name + ": " + reading.refusal + "; nothing imported");
  Schedule schedule;
  schedule.CurrentMonth = static_cast<int16_t>(today.month);
  SetSpan(schedule, kImportSpan);
  CreateStore(schedule, static_cast<int16_t>(today.year), static_cast<int16_t>(today.month),
              static_cast<int16_t>(today.day));
  // Read, changed and written under the schedule's lock. No schedule yet:
  // the import makes one; one it cannot read it leaves alone, which a
  // write would replace by the events alone.
  PlacedCounts placed;
  std::string problem;
  const int err = UpdateScheduleFile(dos, schedule, [&](Schedule& held) {
    placed = PlaceImported(held, reading.items);
    return true;
  }, "nothing imported", problem);
  if (err != kDosOk) return CommandFailure(problem);
  for (const std::string& message : ImportMessages(reading, placed)) std::fprintf(stderr, "qelcldr: %s\n", message.c_str());
  if (const int err = SaveSeries(dos, reading.items); err != kDosOk) {
    return CommandFailure(FileProblem(dos, kSeriesFileName, err) +
                          ": not saved, the export will send the lines of repeating events one by one");
  }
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
