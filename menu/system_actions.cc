#include "menu/system_actions.h"

#include "menu/create_sub_menu.h"
#include "menu/edit_commands.h"
#include "menu/edit_display.h"
#include "menu/scanner.h"
#include "platform/dos/command_interpreter.h"

namespace qel {

HandOffResult SystemActions::HandOff(const HandOffState& state, const std::array<std::string, 3>& commands) {
  return qel::HandOff(dos_, state, commands);
}

int SystemActions::RunCommand(const std::string& command_line) { return qel::RunCommand(dos_, command_line); }

void SystemActions::EditCommands(MenuRun& run, int entry) { qel::EditCommands(run, entry); }

void SystemActions::CreateSubMenu(MenuRun& run) { qel::CreateSubMenu(run); }

void SystemActions::EditDisplay(MenuRun& run) { qel::EditDisplay(run, kNoEntry); }

void SystemActions::Scanner(MenuRun& run) { qel::Scanner(run); }

}  // namespace qel
