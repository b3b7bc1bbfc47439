#include "calendar/command_line.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>

#include "calendar/agenda.h"
#include "calendar/alerts_run.h"
#include "calendar/command_messages.h"
#include "calendar/ics_helper.h"
#include "calendar/schedule_dates.h"
#include "calendar/schedule_file.h"
#include "platform/devices/clock.h"
#include "platform/dos/dos.h"
#include "platform/machine/settings.h"

namespace qel {

namespace {

// The options qelcldr-ics runs: they read or write iCalendar.
constexpr std::string_view kIcsOptions[] = {"--export-ics", "--import-ics", "--sync"};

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
  if (args.size() > 2) return CommandUsage();
  if (args.size() == 2 && !ParseIsoDate(args[1], day)) {
    return CommandFailure("not a date of the form YYYY-MM-DD: " + args[1]);
  }
  std::string bytes;
  if (const int err = dos.ReadWhole(kScheduleFileName, bytes); err != kDosOk) {
    return CommandFailure(FileProblem(dos, kScheduleFileName, err));
  }
  for (const std::string& line : AgendaOfDay(std::move(bytes), static_cast<int16_t>(day.day),
                                              static_cast<int16_t>(day.month), static_cast<int16_t>(day.year))) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  }
  return std::fflush(stdout) == 0 ? 0 : kCommandFailed;
}

}  // namespace

std::optional<int> RunCommandLine(const std::vector<std::string>& args) {
  if (args.empty() || args[0].rfind("--", 0) != 0) return std::nullopt;
  if (const std::optional<int> status = AnswerHelpOrVersion(kCalendarHelp, args)) return status;
  if (std::find(std::begin(kIcsOptions), std::end(kIcsOptions), args[0]) != std::end(kIcsOptions)) {
    const int err = ExecIcsHelper(args);
    return CommandFailure("cannot start " + IcsHelperPath() + ": " + std::strerror(err));
  }
  std::string clock_problem;
  const std::unique_ptr<Clock> clock = ClockFromSetting(Setting("QEL_CLOCK"), &clock_problem);
  if (!clock_problem.empty()) TellSettingProblem("qelcldr", clock_problem);
  const LocalTime today = clock->Now();
  const Dos dos(Setting("QEL_DRIVES"));
  if (args[0] == "--agenda") return Agenda(dos, today, args);
  if (args[0] == "--alerts" && args.size() == 1) {
    std::string alert_problem;
    AlertState alerts = AlertStateFromSettings(alert_problem);
    if (!alert_problem.empty()) TellSettingProblem("qelcldr", alert_problem);
    EndSignals signals;
    return RunAlerts(dos, *clock, alerts, signals, stdout);
  }
  return CommandUsage();
}

}  // namespace qel
