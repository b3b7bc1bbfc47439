#pragma once
// The menu shell's actions on the real system: the launcher started in its
// place, commands run through the command interpreter, the menu editor and
// the scanner.

#include "menu/menu_actions.h"
#include "platform/dos/dos.h"

namespace qel {

class SystemActions final : public MenuActions {
 public:
  explicit SystemActions(Dos& dos) : dos_(dos) {}

  HandOffResult HandOff(const HandOffState& state, const std::array<std::string, 3>& commands) override;
  int RunCommand(const std::string& command_line) override;
  void EditCommands(MenuRun& run, int entry) override;
  void CreateSubMenu(MenuRun& run) override;
  void EditDisplay(MenuRun& run) override;
  void Scanner(MenuRun& run) override;

 private:
  Dos& dos_;
};

}  // namespace qel
