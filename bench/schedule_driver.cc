// The calendar's schedule work as a whole process, for the timing scripts:
//   schedule_driver make DIR COUNT   COUNT appointments of this year and
//       next, the same ones three ways: DIR/QELCLDR.SKD,
//       DIR/calcurse/apts (with an empty todo) and DIR/reminders.rem
//   schedule_driver load DIR         QELCLDR.SKD of DIR read and every line filed
//   schedule_driver load-save DIR    the same, then saved as the calendar
//       saves (temporary file, flushed, renamed over the old one)
//   schedule_driver idle             nothing: the process alone
// A last argument "--rss" prints the peak resident set in KB. Today is the
// system's date, with the span answer 2, as the peers read today too.

#include <sys/resource.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "bench/schedule_lines.h"
#include "calendar/schedule.h"
#include "calendar/schedule_file.h"
#include "calendar/schedule_save.h"
#include "platform/dos/dos.h"

namespace {

constexpr int kTwoYears = 2;

struct Date {
  int year;
  int month;
  int day;
};

Date SystemToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

qel::Schedule FreshSchedule(const Date& today) {
  qel::Schedule schedule;
  schedule.CurrentMonth = static_cast<int16_t>(today.month);
  qel::SetSpan(schedule, kTwoYears);
  qel::CreateStore(schedule, static_cast<int16_t>(today.year), static_cast<int16_t>(today.month),
                   static_cast<int16_t>(today.day));
  return schedule;
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

int Make(const std::filesystem::path& dir, int count) {
  const qel::Schedule span = FreshSchedule(SystemToday());
  // Appointments only: the peers keep no undated notes.
  const auto appointments =
      qel::bench::MakeAppointments(count, qel::FirstYear(span), qel::LastYear(span), /*notes_per_mille=*/0, 1991);
  std::string apts;
  std::string reminders;
  for (const auto& a : appointments) {
    apts += qel::bench::CalcurseLine(a) + "\n";
    reminders += qel::bench::RemindLine(a) + "\n";
  }
  std::filesystem::create_directories(dir / "calcurse");
  const bool written = WriteFile(dir / "QELCLDR.SKD", qel::bench::SkdFile(appointments)) &&
                       WriteFile(dir / "calcurse" / "apts", apts) && WriteFile(dir / "calcurse" / "todo", "") &&
                       WriteFile(dir / "reminders.rem", reminders);
  if (!written) std::fprintf(stderr, "schedule_driver: cannot write in %s\n", dir.c_str());
  return written ? 0 : 1;
}

int Load(const std::string& dir, bool save) {
  qel::Dos dos(("C=" + dir).c_str());
  std::string bytes;
  qel::Schedule schedule = FreshSchedule(SystemToday());
  if (dos.ReadWhole(qel::kScheduleFileName, bytes, &schedule.DiskIdentity) != qel::kDosOk) {
    std::fprintf(stderr, "schedule_driver: no %s in %s\n", qel::kScheduleFileName.data(), dir.c_str());
    return 1;
  }
  qel::ReadScheduleText(schedule, std::move(bytes));
  if (save && qel::WriteSchedule(dos, schedule).outcome != qel::SaveOutcome::kWritten) {
    std::fprintf(stderr, "schedule_driver: cannot save in %s\n", dir.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool rss = argc > 1 && std::string_view(argv[argc - 1]) == "--rss";
  if (rss) --argc;
  const std::string_view command = argc > 1 ? argv[1] : "";
  int status = 2;
  if (command == "make" && argc == 4) {
    status = Make(argv[2], std::stoi(argv[3]));
  } else if ((command == "load" || command == "load-save") && argc == 3) {
    status = Load(argv[2], command == "load-save");
  } else if (command == "idle" && argc == 2) {
    status = 0;
  } else {
    std::fprintf(stderr, "usage: schedule_driver make DIR COUNT | load DIR | load-save DIR | idle [--rss]\n");
  }
  if (rss && status == 0) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld\n", usage.ru_maxrss);
  }
  return status;
}
