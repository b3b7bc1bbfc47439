// QELMENU, the menu shell.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/program_help.h"
#include "menu/menu_run.h"
#include "menu/new_menu.h"
#include "menu/start_up.h"
#include "menu/system_actions.h"
#include "platform/machine/machine.h"
#include "platform/machine/settings.h"
#include "screenlib/alerts/alerts.h"

namespace {

// The text is printed after "usage: ", so its later lines are indented seven spaces to stand under
// the first.
constexpr qel::ProgramHelp kMenuHelp = {
    "qelmenu",
    "qelmenu                the menu shell, on the menu of the current directory\n"
    "       qelmenu --new [DIR]    a starter menu of your own written into DIR (default: here),\n"
    "                              its path definition filled in; an existing menu is never overwritten\n"
    "       qelmenu --help | --version"};

constexpr int kUsageExitCode = 2;

// The result is the exit code: 1 when WriteNewMenu gave a reason for writing nothing, 0 when it
// returned an empty string.
int NewMenu(const std::string& dir) {
  const qel::Dos dos(qel::Setting("QEL_DRIVES"));
  const std::string problem = qel::WriteNewMenu(dos, qel::InstalledDataDirectory(), dir);
  if (!problem.empty()) {
    std::fprintf(stderr, "qelmenu: %s\n", problem.c_str());
    return 1;
  }
  std::printf("qelmenu: a new menu in %s; start it there with qelmenu\n", dir.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Help and version are answered before settings are read or a machine is started.
  if (const std::optional<int> status = qel::AnswerHelpOrVersion(kMenuHelp, args)) return *status;
  qel::LoadSettings("qelmenu");
  // "--new" alone means the current directory; with two or more names after it the test fails, and
  // the usage message below ends the run with code 2.
  if (!args.empty() && args[0] == "--new" && args.size() <= 2) return NewMenu(args.size() == 2 ? args[1] : ".");
  if (!args.empty()) {
    std::fprintf(stderr, "usage: %s\n", std::string(kMenuHelp.usage).c_str());
    return kUsageExitCode;
  }
  std::string alert_problem;
  qel::AlertState alerts = qel::AlertStateFromSettings(alert_problem);
  if (!alert_problem.empty()) qel::TellSettingProblem("qelmenu", alert_problem);
  const std::unique_ptr<qel::Machine> machine = qel::StartMachine("qelmenu");
  if (machine == nullptr) return qel::kNoMachineExitCode;
  // Locals are destroyed in reverse order, so run and actions, built on the machine's parts, are
  // gone before the machine.
  qel::SystemActions actions(machine->dos);
  qel::MenuRun run(machine->pc, actions);
  // Put in place before RunShell, because reading the reminders takes its lead minutes from these
  // alerts.
  run.reminder_watch.alerts = std::move(alerts);
  qel::RunShell(run);
  return 0;
}
