// QELMENU, the menu shell.

#include <memory>

#include "menu/menu_run.h"
#include "menu/start_up.h"
#include "menu/system_actions.h"
#include "platform/machine.h"

int main() {
  const std::unique_ptr<qel::Machine> machine = qel::StartMachine("qelmenu");
  if (machine == nullptr) return qel::kNoMachineExitCode;
  qel::SystemActions actions(machine->dos);
  qel::MenuRun run(machine->pc, actions);
  qel::RunShell(run);
  return 0;
}
