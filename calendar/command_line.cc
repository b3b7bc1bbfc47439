/*
 * Answers the options that need no screen. RunCommandLine sorts the arguments: none, or a first
 * one without "--", goes back to the caller as nothing; help comes next, then the iCalendar
 * options, which are handed to the helper program. Only after these are the clock and the drives
 * set up, for the agenda and the alerts. Agenda checks its whole command line before it reads the
 * schedule, so a wrong argument is told even when the file is missing.
 */
#include "calendar/command_line.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>
#include <tuple>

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
  // The form check above leaves only digits here, so std::stoi cannot throw.
  const int year = std::stoi(text.substr(0, 4));
  const int month = std::stoi(text.substr(5, 2));
  const int day = std::stoi(text.substr(8, 2));
  if (year < 1901 || year > 2099 || month < 1 || month > 12 || day < 1) return false;
  // Comes after the range checks, so MonthLength is asked only about months 1 to 12.
  if (day > MonthLength(static_cast<int16_t>(month), static_cast<int16_t>(year))) return false;
  date.year = year;
  date.month = month;
  date.day = day;
  return true;
}

// A bad argument is said, with exit status 2 as for a wrong command line.
int BadArgument(const std::string& message) {
  std::fprintf(stderr, "qelcldr: %s\n", message.c_str());
  return kCommandUsage;
}

// The days an agenda may cover: ten years.
constexpr int kMostAgendaDays = 3660;

// Days from one date to another, the first one counted.
int DaysFromTo(LocalTime from, const LocalTime& to) {
  int days = 1;
  int16_t day = static_cast<int16_t>(from.day);
  int16_t month = static_cast<int16_t>(from.month);
  int16_t year = static_cast<int16_t>(from.year);
  while ((year != to.year || month != to.month || day != to.day) && days <= kMostAgendaDays) {
    StepDayForward(day, month, year);
    ++days;
  }
  return days;
}

// --agenda [FROM [TO]] [--days N] [--tsv]
int Agenda(const Dos& dos, const LocalTime& today, const std::vector<std::string>& args) {
  std::vector<LocalTime> dates;
  int days = 0;
  bool tsv = false;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--tsv") {
      tsv = true;
    } else if (args[i] == "--days" && i + 1 < args.size() && days == 0) {
      const std::string& count = args[++i];
      // Four digits at most keep std::stoi from overflowing; anything else becomes -1 and fails
      // the range check below.
      days = count.size() <= 4 && !count.empty() && count.find_first_not_of("0123456789") == std::string::npos
                 ? std::stoi(count)
                 : -1;
      if (days < 1 || days > kMostAgendaDays) {
        return BadArgument("not a number of days from 1 to " + std::to_string(kMostAgendaDays) + ": " + count);
      }
    } else if (!args[i].starts_with("--") && dates.size() < 2) {
      LocalTime date = today;
      if (!ParseIsoDate(args[i], date)) return BadArgument("not a date of the form YYYY-MM-DD: " + args[i]);
      dates.push_back(date);
    } else {
      return CommandUsage();
    }
  }
  // A last day and a number of days would both set the length, so only one of them may be given.
  // One date with --days is fine.
  if (dates.size() == 2 && days != 0) return CommandUsage();
  const LocalTime first = dates.empty() ? today : dates[0];
  if (dates.size() == 2) {
    const LocalTime& last = dates[1];
    if (std::tie(last.year, last.month, last.day) < std::tie(first.year, first.month, first.day)) {
      return BadArgument("the agenda's last day comes before its first: " + args[1] + " " + args[2]);
    }
    days = DaysFromTo(first, last);
    if (days > kMostAgendaDays) return BadArgument("an agenda covers at most ten years");
  }
  // Neither a last day nor --days: the first day alone.
  if (days == 0) days = 1;
  std::string bytes;
  if (const int err = dos.ReadWhole(kScheduleFileName, bytes); err != kDosOk) {
    return CommandFailure(FileProblem(dos, kScheduleFileName, err));
  }
  // --tsv wins whatever the length. Otherwise one day prints as bare lines, and two or more need
  // headings to tell them apart.
  const AgendaForm form = tsv ? AgendaForm::kTsv : days == 1 ? AgendaForm::kLines : AgendaForm::kHeadings;
  const std::string text = AgendaText(AgendaOfDays(std::move(bytes), static_cast<int16_t>(first.year),
                                                   static_cast<int16_t>(first.month), static_cast<int16_t>(first.day), days),
                                      form);
  // The flush brings out write errors that buffering would hide, such as a full disk, while the
  // exit status can still tell of them.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    return CommandFailure("cannot write the standard output");
  }
  return 0;
}

}  // namespace

std::optional<int> RunCommandLine(const std::vector<std::string>& args) {
  // Asks for "--" at the very start, so the span digit "3" goes on to the screen.
  if (args.empty() || args[0].rfind("--", 0) != 0) return std::nullopt;
  if (const std::optional<int> status = AnswerHelpOrVersion(kCalendarHelp, args)) return status;
  if (std::find(std::begin(kIcsOptions), std::end(kIcsOptions), args[0]) != std::end(kIcsOptions)) {
    // On success the helper takes this process's place; coming back at all means that it could not
    // be started, and `err` says why.
    const int err = ExecIcsHelper(args);
    return CommandFailure("cannot start " + IcsHelperPath() + ": " + std::strerror(err));
  }
  std::string clock_problem;
  const std::unique_ptr<Clock> clock = ClockFromSetting(Setting("QEL_CLOCK"), &clock_problem);
  // A bad clock setting is only told; the run goes on with the clock that was returned.
  if (!clock_problem.empty()) TellSettingProblem("qelcldr", clock_problem);
  const LocalTime today = clock->Now();
  const Dos dos(Setting("QEL_DRIVES"));
  if (args[0] == "--agenda") return Agenda(dos, today, args);
  // --alerts takes no further arguments; with one it ends in the usage below.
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
