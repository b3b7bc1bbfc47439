#include "calendar/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "calendar/agenda.h"
#include "calendar/icalendar.h"
#include "calendar/schedule.h"
#include "calendar/schedule_dates.h"
#include "calendar/schedule_file.h"
#include "platform/program_help.h"
#include "platform/clock.h"
#include "platform/dos.h"

namespace qel {

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;
// The widest span: the import keeps what it can.
constexpr int kImportSpan = 4;

int Fail(const std::string& message) {
  std::fprintf(stderr, "qelcldr: %s\n", message.c_str());
  return kFailed;
}

constexpr ProgramHelp kCalendarHelp = {
    "qelcldr",
    "qelcldr [2|3|4]                 the calendar; the digit answers how many years to keep\n"
    "       qelcldr --agenda [YYYY-MM-DD]   the day's reminders (today by default), by the menu's rules\n"
    "       qelcldr --export-ics FILE       the schedule as iCalendar\n"
    "       qelcldr --import-ics FILE       an iCalendar file's events merged into QELCLDR.SKD\n"
    "       qelcldr --help | --version\n"
    "QELCLDR.SKD is the one in the current directory."};

int Usage() {
  std::fprintf(stderr, "usage: %.*s\n", static_cast<int>(kCalendarHelp.usage.size()), kCalendarHelp.usage.data());
  return kUsage;
}

std::string DosErrorText(int err) { return "DOS error " + std::to_string(err); }

// YYYY-MM-DD of a real date.
bool ParseIsoDate(const std::string& text, LocalTime& date) {
  constexpr std::string_view kForm = "dddd-dd-dd";
  if (text.size() != kForm.size()) return false;
  for (size_t i = 0; i < kForm.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kForm[i] == 'd' ? !digit : text[i] != kForm[i]) return false;
  }
  const int year = std::stoi(text.substr(0, 4));
  const int month = std::stoi(text.substr(5, 2));
  const int day = std::stoi(text.substr(8, 2));
  if (year < 1901 || year > 2099 || month < 1 || month > 12 || day < 1) return false;
  if (day > MonthLength(static_cast<int16_t>(month), static_cast<int16_t>(year))) return false;
  date.year = year;
  date.month = month;
  date.day = day;
  return true;
}

int Agenda(const Dos& dos, const LocalTime& today, const std::vector<std::string>& args) {
  LocalTime day = today;
  if (args.size() > 2) return Usage();
  if (args.size() == 2 && !ParseIsoDate(args[1], day)) return Fail("not a date of the form YYYY-MM-DD: " + args[1]);
  std::string bytes;
  if (const int err = dos.ReadWhole(kScheduleFileName, bytes); err != kDosOk) {
    return Fail("cannot read QELCLDR.SKD in this directory (" + DosErrorText(err) + ")");
  }
  for (const std::string& line : AgendaOfDay(std::move(bytes), static_cast<int16_t>(day.day),
                                              static_cast<int16_t>(day.month), static_cast<int16_t>(day.year))) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  }
  return std::fflush(stdout) == 0 ? 0 : kFailed;
}

int Export(const Dos& dos, const LocalTime& today, const std::string& file) {
  std::string bytes;
  if (const int err = dos.ReadWhole(kScheduleFileName, bytes); err != kDosOk) {
    return Fail("cannot read QELCLDR.SKD in this directory (" + DosErrorText(err) + ")");
  }
  if (const int err = WriteHostFileWhole(file, ExportIcalendar(std::move(bytes), static_cast<int16_t>(today.year)));
      err != kDosOk) {
    return Fail("cannot write " + file + " (" + DosErrorText(err) + ")");
  }
  return 0;
}

int Import(const Dos& dos, const LocalTime& today, const std::string& file) {
  std::string ics;
  if (const int err = ReadHostFileWhole(file, ics); err != kDosOk) {
    return Fail("cannot read " + file + " (" + DosErrorText(err) + ")");
  }
  Schedule schedule;
  schedule.CurrentMonth = static_cast<int16_t>(today.month);
  SetSpan(schedule, kImportSpan);
  CreateStore(schedule, static_cast<int16_t>(today.year), static_cast<int16_t>(today.month),
              static_cast<int16_t>(today.day));
  std::string bytes;
  // No schedule yet: the import makes one.
  if (dos.ReadWhole(kScheduleFileName, bytes) == kDosOk) ReadScheduleText(schedule, std::move(bytes));
  const ImportReport report = ImportIcalendar(schedule, ics);
  if (!report.parsed) return Fail(file + " holds no iCalendar data");
  if (const int err = WriteSchedule(dos, schedule); err != kDosOk) {
    return Fail("QELCLDR.SKD not saved, the old file is as it was (" + DosErrorText(err) + ")");
  }
  std::string already;
  if (report.already_held > 0) already = ", " + std::to_string(report.already_held) + " already in the schedule";
  std::fprintf(stderr, "qelcldr: %d imported, %d kept aside (outside the years kept, a full day, or repeating "
               "otherwise than yearly)%s\n", report.placed, report.kept_aside, already.c_str());
  return 0;
}

}  // namespace

std::optional<int> RunCommandLine(const std::vector<std::string>& args) {
  if (args.empty() || args[0].rfind("--", 0) != 0) return std::nullopt;
  if (const std::optional<int> status = AnswerHelpOrVersion(kCalendarHelp, args)) return status;
  const std::unique_ptr<Clock> clock = ClockFromSetting(std::getenv("QEL_CLOCK"));
  const LocalTime today = clock->Now();
  const Dos dos(std::getenv("QEL_DRIVES"));
  if (args[0] == "--agenda") return Agenda(dos, today, args);
  if (args.size() != 2) return Usage();
  if (args[0] == "--export-ics") return Export(dos, today, args[1]);
  if (args[0] == "--import-ics") return Import(dos, today, args[1]);
  return Usage();
}

}  // namespace qel
