#pragma once
// The menu shell's actions on the real system: the launcher started in its
// place and commands run through the command interpreter.

#include "menu/menu_actions.h"
#include "platform/dos.h"

namespace qel {

class SystemActions final : public MenuActions {
 public:
  explicit SystemActions(Dos& dos) : dos_(dos) {}

  int HandOff(const HandOffState& state, const std::array<std::string, 3>& commands) override;
  int RunCommand(const std::string& command_line) override;
  // Until the menu editor and the scanner are built, their keys come back to
  // the key loop as keys without a meaning do.
  void EditCommands(MenuRun&, int) override {}
  void CreateSubMenu(MenuRun&) override {}
  void EditDisplay(MenuRun&) override {}
  void Scanner(MenuRun&) override {}

 private:
  Dos& dos_;
};

}  // namespace qel
