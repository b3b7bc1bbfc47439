#pragma once
// What the menu shell's key loop starts outside its own screen: the
// launcher in its place, commands run while it stays loaded, the menu
// editor and the scanner. The program gives the system's own; a test gives
// one that records.

#include <array>
#include <string>

#include "menu/hand_off.h"

namespace qel {

struct MenuRun;

class MenuActions {
 public:
  virtual ~MenuActions() = default;
  // Writes QELPASS.DAT and starts QELBASE in place of the menu shell;
  // kStarted when the launcher took over (the shell then ends).
  virtual HandOffResult HandOff(const HandOffState& state, const std::array<std::string, 3>& commands) = 0;
  // One command line through the command interpreter, waited for; the
  // terminal is the command's meanwhile. 0 when it ran, else the error.
  virtual int RunCommand(const std::string& command_line) = 0;
  // Alt with an entry's key, Ctrl-M, Ctrl-E and Tab.
  virtual void EditCommands(MenuRun& run, int entry) = 0;
  virtual void CreateSubMenu(MenuRun& run) = 0;
  virtual void EditDisplay(MenuRun& run) = 0;
  virtual void Scanner(MenuRun& run) = 0;
};

}  // namespace qel
