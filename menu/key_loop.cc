#include "menu/key_loop.h"

#include <optional>
#include <string>

#include "menu/entry_index.h"
#include "menu/exit_shell.h"
#include "menu/help_windows.h"
#include "menu/key_decode.h"
#include "menu/menu_file_io.h"
#include "menu/reminder_watch.h"
#include "menu/start_up.h"
#include "menu/sub_menu.h"
#include "screenlib/input/blank_rows.h"
#include "screenlib/input/key_wait.h"
#include "screenlib/input/key_input.h"
#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/color/display.h"
#include "screenlib/screen/idle_blanker.h"
#include "screenlib/input/mmouse.h"
#include "screenlib/input/prompts.h"
#include "screenlib/sound/sounds.h"
#include "screenlib/input/text_cursor.h"

namespace qel {
namespace {

constexpr int16_t kNoCharacter = 254;
constexpr int16_t kMessageRow = 25;
constexpr double kMessageAlarm = 2.0;
constexpr double kMeaninglessKeyPause = 0.2;
constexpr int16_t kNoteLength = 10;
constexpr int16_t kOffKeyNote = 13;  // a click beside the keys
constexpr int16_t kNoteFreeCodes = 300;  // extended and Ctrl keys above it play their note
constexpr int kFirstInPlaceEntry = 46;  // - _, + =, \ |
constexpr int kLastInPlaceEntry = 48;

// The note of a key. The note is worked out on a copy, so that the key's
// code still decides what follows.
void PlayKeyNote(MenuRun& run, int16_t code) {
  int16_t note = code;
  int16_t length = kNoteLength;
  PlayNote(run.pc, run.shell.SoundSetting, note, length);
}

// A left click acts as the key it is on, when that key stands between the
// menu's brackets; anywhere else it plays a note and stays Enter.
void PickKey(MenuRun& run) {
  KeyEvent& key = run.menu.key;
  int16_t x = 0;
  int16_t y = 0;
  MousePosition(run.pc, run.screen, x, y);
  if (const char picked = PickedKey(run.shell, x, y); picked != 0) {
    key.text.assign(1, picked);
    key.code = key.upper = static_cast<unsigned char>(picked);
    return;
  }
  key.text.clear();
  PlayKeyNote(run, kOffKeyNote);
}

// Polls until a key or click comes that the idle blanker lets through.
void WaitForKey(MenuRun& run) {
  KeyWait wait;
  wait.after_poll = [&run](KeyEvent& key) {
    // The shift flags are those of the last key read, so a click takes none.
    if (key.code != 0 && FromKeyboard(key)) key.code = WithCtrl(key.code, ShiftState(run.pc));
    if (IsRightClick(key)) {
      key.code = 0;  // the right button means nothing on the menu
    } else if (IsLeftClick(key)) {
      PickKey(run);
    }
    key.code = IdleBlanker(run.pc, run.screen, run.timing, run.blanker, key.code, "QelMenu");
    if (key.code == 0) MenuWaitingWork(run);
  };
  WaitKey(run.pc, run.screen, run.timing, wait, run.menu.key);
}

void ShowMenu(MenuRun& run) {
  const MenuScreen& menu = run.menu;
  RedrawMenuScreen(run);
  MouseSetPosition(run.pc, run.screen, static_cast<int16_t>(menu.CursorColumn * 8 + 16),
                   static_cast<int16_t>(menu.CursorRow * 8 - 1));
}

void FlashPendingMessage(MenuRun& run) {
  FlashMessage(run.pc, run.screen, run.timing,
               {.message = run.shell.PendingMessage, .row = kMessageRow, .alarm = kMessageAlarm});
  run.shell.PendingMessage.clear();
}

// The entry of the key's character, after Space has blanked the rows below
// the menu and any other key without an entry has paused.
int ChosenEntry(MenuRun& run) {
  KeyEvent& key = run.menu.key;
  if (key.code < kKeySpace || key.code > kNoCharacter) key.upper = kNoCharacter;
  if (key.code == kKeySpace) run.menu.RedrawMode = kRedrawAll;
  MouseHide(run.pc, run.screen);
  const auto character = static_cast<unsigned char>(key.upper);
  if (character == ' ') {
    ClearRows(run.pc, run.screen, 80, static_cast<int16_t>(run.shell.DisplayCount + 1), 25, Color::kPlain);
    return kNoEntry;
  }
  const int entry = EntryIndex(character);
  if (entry == kNoEntry) WaitSeconds(run.pc, run.timing, kMeaninglessKeyPause);
  return entry;
}

// CLS and the entry's commands through the command interpreter while the
// shell stays loaded; then the whole screen is drawn again.
void RunInPlace(MenuRun& run, const MenuEntry& entry) {
  int err = run.actions.RunCommand("CLS");
  for (const std::string& command : entry.commands) {
    if (err == 0 && !command.empty()) err = run.actions.RunCommand(command);
  }
  if (err != 0) run.shell.PendingMessage = kInterpreterMissingMessage;
  run.menu.RedrawMode = kRedrawKeepPair;
  SelectColor(run.pc, run.screen, Color::kPlain);
  run.pc.video.Clear();
}

bool HasCommands(const MenuEntry& entry) {
  for (const std::string& command : entry.commands) {
    if (!command.empty()) return true;
  }
  return false;
}

HandOffState HandOffStateOf(const Shell& shell) {
  return {shell.MenuPath, shell.PathPart, shell.SelectFileName, shell.DisplayFileName};
}

// What a selected entry leads to: a step to go to at once, or nothing when
// the loop goes on with the key's other meanings.
std::optional<ShellStep> SelectEntry(MenuRun& run, int entry) {
  const MenuEntry& chosen = run.shell.entries[entry];
  if (IsSubMenuEntry(chosen)) return OpenSubMenu(run, entry);
  if (entry >= kFirstInPlaceEntry && entry <= kLastInPlaceEntry) {
    RunInPlace(run, chosen);
  } else if (HasCommands(chosen)) {
    switch (run.actions.HandOff(HandOffStateOf(run.shell), chosen.commands)) {
      case HandOffResult::kStarted:
        return ShellStep::kEnd;
      case HandOffResult::kNotWritten:
        run.shell.PendingMessage = kHandOffNotWrittenMessage;
        break;
      case HandOffResult::kLauncherNotStarted:
        run.shell.PendingMessage = kLauncherMissingMessage;
        break;
    }
    return ShellStep::kKeyLoop;
  } else if (run.menu.key.code != 0) {
    PlayKeyNote(run, run.menu.key.code);
  }
  return std::nullopt;
}

// The keys that are no entry's: the colour screen, the scanner, the help
// windows, the editor's keys, and the Alt keys of the entries.
void OtherKeys(MenuRun& run) {
  int16_t& code = run.menu.key.code;
  if (code == kKeyShiftTab) {
    std::string file_name;
    if (const int err = ConfigureColors(run.pc, run.screen, run.windows, ColorMode::kColorScreen, file_name,
                                        run.screen.VideoType);
        err != kDosOk) {
      ReportSaveFailure(run.shell, file_name, err);
    }
    run.menu.RedrawMode = kRedrawKeepPair;
  }
  if (code == kKeyTab) run.actions.Scanner(run);
  int alt_entry = kNoEntry;
  if (code == kKeyF1) {
    ShowHelpWindows(run);
    code = 0;
  } else if (code == kKeyCtrlM) {
    run.actions.CreateSubMenu(run);
  } else if (code == kKeyCtrlE) {
    run.actions.EditDisplay(run);
  } else if (code != kKeyEsc) {
    alt_entry = AltKeyEntry(code);
    if (alt_entry == kNoEntry && code > kNoteFreeCodes) PlayKeyNote(run, code);
  }
  if (alt_entry != kNoEntry) run.actions.EditCommands(run, alt_entry);
}

// One pass, from the loop's first step back to it.
ShellStep KeyLoopPass(MenuRun& run) {
  MenuScreen& menu = run.menu;
  run.blanker.LastActivity = run.pc.Timer();
  if (!menu.KeyWaiting) {
    // The fast start's key did not leave the menu: it is loaded and drawn now.
    if (run.shell.LoadState == kLoadFastStart) return ShellStep::kRestart;
    ShowMenu(run);
  }
  if (!run.shell.PendingMessage.empty()) FlashPendingMessage(run);
  MouseShow(run.pc, run.screen);
  run.blanker.ClockColor = Color::kHighlight;
  if (!menu.KeyWaiting) WaitForKey(run);
  menu.KeyWaiting = false;

  if (const int entry = ChosenEntry(run); entry != kNoEntry) {
    if (const std::optional<ShellStep> next = SelectEntry(run, entry)) return *next;
  }
  OtherKeys(run);
  if (menu.key.code == kKeyEsc) {
    ExitShell(run);
    return ShellStep::kEnd;
  }
  menu.key.code = 0;
  return ShellStep::kKeyLoop;
}

}  // namespace

void RedrawMenuScreen(MenuRun& run) {
  MenuScreen& menu = run.menu;
  DrawMenu(run.pc, run.screen, run.shell, menu);
  // The clock comes with the menu, so its first frame is whole.
  ShowIdleClock(run.pc, run.screen, run.timing, run.blanker);
  ShowTypingCursorAt(run.pc, menu.CursorRow, menu.CursorColumn);
}

ShellStep KeyLoop(MenuRun& run) {
  for (;;) {
    if (const ShellStep next = KeyLoopPass(run); next != ShellStep::kKeyLoop) return next;
  }
}

}  // namespace qel
