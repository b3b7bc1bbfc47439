#pragma once
// One run of the menu shell: the virtual PC it runs on, the screen
// library's shared values, the shell's state, the menu screen's and the
// menu editor's, made by `main` (or a test) and passed by reference.

#include "menu/dos_help.h"
#include "menu/menu_actions.h"
#include "menu/menu_editor.h"
#include "menu/menu_screen.h"
#include "menu/reminder_watch.h"
#include "menu/shell_state.h"
#include "platform/machine/pc.h"
#include "screenlib/screen/idle_blanker.h"
#include "screenlib/line_editor/line_editor.h"
#include "screenlib/screen/screen_values.h"
#include "screenlib/dates/timing.h"
#include "screenlib/windows/window_state.h"

namespace qel {

struct MenuRun {
  MenuRun(Pc& pc_in, MenuActions& actions_in) : pc(pc_in), actions(actions_in) {
    editor.dos_help = [this] { return DosHelp(*this); };
  }
  MenuRun(const MenuRun&) = delete;
  MenuRun& operator=(const MenuRun&) = delete;

  Pc& pc;
  MenuActions& actions;
  ScreenState screen;
  TimingState timing;
  WindowState windows;
  BlankerState blanker;
  Shell shell;
  MenuScreen menu;
  MenuEditor menu_editor;
  LineEditor editor{pc, screen, windows, timing, EditorCopy::kMenuShell};
  DosHelpTable dos_help;  // QELBASE.HLP as loaded so far in this run
  ReminderWatch reminder_watch;
};

// Where the shell goes on after a stage, as its steps jump.
enum class ShellStep {
  kRestart,   // the restart point: the screen set-up again, the hand-off file, LoadMenu
  kLoadMenu,  // LoadMenu of the menu SelectFileName and DisplayFileName name
  kKeyLoop,   // the key loop, with or without a key from the fast start
  kEnd,       // the program ends (the user left, or the launcher took over)
};

}  // namespace qel
