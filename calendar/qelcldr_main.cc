// QELCLDR, the calendar.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calendar/calendar_run.h"
#include "calendar/command_line.h"
#include "calendar/month_loop.h"
#include "calendar/schedule_save.h"
#include "platform/machine/machine.h"
#include "platform/machine/settings.h"
#include "screenlib/alerts/alerts.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  qel::LoadSettings("qelcldr");
  if (const std::optional<int> status = qel::RunCommandLine(args)) return *status;
  std::string alert_problem;
  qel::AlertState alerts = qel::AlertStateFromSettings(alert_problem);
  if (!alert_problem.empty()) qel::TellSettingProblem("qelcldr", alert_problem);
  const std::unique_ptr<qel::Machine> machine = qel::StartMachine("qelcldr");
  if (machine == nullptr) return qel::kNoMachineExitCode;
  // QELCLDR.SKD is saved here: temporary files a killed save left go.
  machine->dos.RemoveStaleTemporaries("");
  const std::string command_line = args.empty() ? "" : args[0];
  // Closing the terminal or a SIGTERM, SIGINT or SIGQUIT saves what the
  // end would save, waiting for another program's lock well inside the
  // signal's grace; an edit that could not be saved is said.
  constexpr int kLockWaitAtTheEndMs = 1000;
  qel::CalendarRun* current = nullptr;
  machine->console->SetEndHook([&current]() -> std::string {
    if (current == nullptr || current->schedule.DirtyCount == 0) return "";
    return qel::UnsavedLine(
        qel::WriteWholeSchedule(current->pc.dos, current->schedule, current->day.lease, kLockWaitAtTheEndMs));
  });
  // N at the closing question with an empty undated list starts a new run.
  for (;;) {
    qel::CalendarRun run(machine->pc);
    run.month_alerts.alerts = std::move(alerts);
    current = &run;
    const qel::CalendarStep step = qel::RunCalendar(run, command_line);
    current = nullptr;
    alerts = std::move(run.month_alerts.alerts);
    if (step != qel::CalendarStep::kRestart) break;
  }
  return 0;
}
