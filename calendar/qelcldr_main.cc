// QELCLDR, the calendar.

#include <memory>
#include <string>

#include "calendar/calendar_run.h"
#include "calendar/month_loop.h"
#include "platform/machine.h"

int main(int argc, char** argv) {
  const std::unique_ptr<qel::Machine> machine = qel::StartMachine("qelcldr");
  if (machine == nullptr) return qel::kNoMachineExitCode;
  const std::string command_line = argc > 1 ? argv[1] : "";
  // N at the closing question with an empty undated list starts a new run.
  for (;;) {
    qel::CalendarRun run(machine->pc);
    if (qel::RunCalendar(run, command_line) != qel::CalendarStep::kRestart) break;
  }
  return 0;
}
