#include "menu/start_up.h"

#include <string>

#include "menu/display_file.h"
#include "menu/exit_shell.h"
#include "menu/hand_off.h"
#include "menu/key_decode.h"
#include "menu/key_loop.h"
#include "menu/path_definition.h"
#include "menu/reminder_watch.h"
#include "menu/select_file.h"
#include "menu/sub_menu.h"
#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/line_editor/drive_prompt.h"
#include "screenlib/input/key_input.h"
#include "screenlib/input/key_wait.h"
#include "screenlib/color/output_color.h"
#include "screenlib/input/prompts.h"
#include "screenlib/screen/screen_setup.h"
#include "screenlib/input/text_cursor.h"

namespace qel {
namespace {

constexpr int kBannerRow = 25;
constexpr int kBannerColumn = 7;
constexpr int16_t kPathMessageRow = 18;
constexpr int16_t kPathPromptRow = 20;
constexpr int16_t kPathPromptColumn = 5;
constexpr double kMessageAlarm = 2.0;
constexpr int16_t kLastFastStartCode = 126;

// The hand-off file in the current directory, when the menu it names can be
// shown: else the start is one from DOS, and the file is deleted at the end.
void ReadUsableHandOff(MenuRun& run) {
  Shell& shell = run.shell;
  Dos& dos = run.pc.dos;
  HandOffState state{shell.MenuPath, shell.PathPart, shell.SelectFileName, shell.DisplayFileName};
  const int err = ReadHandOff(dos, state);
  shell.ErrorCode = static_cast<int16_t>(err);
  std::string missing;
  if (err == kDosOk) {
    switch (CheckHandOff(dos, state, missing)) {
      case HandOffUse::kMainMenu:
        shell.PendingMessage += "[ " + missing + " not available! ]";
        state.SelectFileName = kMainSelectFile;
        state.DisplayFileName = kMainDisplayFile;
        [[fallthrough]];
      case HandOffUse::kNamedMenu:
        shell.MenuPath = state.MenuPath;
        shell.PathPart = state.PathPart;
        shell.SelectFileName = state.SelectFileName;
        shell.DisplayFileName = state.DisplayFileName;
        return;
      case HandOffUse::kIgnored:
        break;
    }
  }
  if (err == kDosOk || dos.Exists(kHandOffFile)) {
    std::string here = dos.CurrentDirectory();
    if (here.ends_with('\\')) here.pop_back();
    shell.IgnoredHandOffDir = here;
  }
}

// The start-up's steps after the screen set-up: the menu named by
// QELPASS.DAT when the launcher ran, else the main menu under the banner.
void FindMenu(MenuRun& run) {
  Shell& shell = run.shell;
  shell.SoundSetting = 2.0;
  shell.ReminderFileName = std::string(kMenuReminderFile);
  shell.PathPart.clear();
  shell.LoadState = kLoadNormal;
  ReadUsableHandOff(run);
  if (!shell.PathPart.empty()) return;
  SetTextColors(run.pc, 7, 0);
  HideCursorAt(run.pc, kBannerRow, kBannerColumn);
  run.pc.video.Write(shell.banner);
  shell.SelectFileName = kMainSelectFile;
  shell.DisplayFileName = kMainDisplayFile;
}

// Until the path definition is complete: the message, the drive and path
// prompt, and the new definition made current (and saved with the select
// file when one was read). kLoadMenu when LoadMenu goes on.
ShellStep CheckPathDefinition(MenuRun& run) {
  Shell& shell = run.shell;
  while (PathDefinitionIncomplete(shell)) {
    FlashMessage(run.pc, run.screen, run.timing,
                 {.message = kPathIncompleteMessage, .row = kPathMessageRow, .alarm = kMessageAlarm});
    std::string drive = shell.MenuPath;
    PathPrompt(run.editor, 80, drive, shell.PathPart, kPathPromptRow, kPathPromptColumn, Color::kPrompts);
    if (drive == "X") {
      ExitShell(run);
      return ShellStep::kEnd;
    }
    switch (AdoptPathDefinition(run.pc.dos, shell, drive)) {
      case PathCheck::kCheckAgain:
        break;
      case PathCheck::kGoOn:
        return ShellStep::kLoadMenu;
      case PathCheck::kRestart:
        return ShellStep::kRestart;
    }
  }
  return ShellStep::kLoadMenu;
}

// One poll: an ordinary key typed meanwhile goes to the key loop at once,
// before anything is drawn. Any other key or click is dropped.
bool FastStart(MenuRun& run) {
  KeyEvent& key = run.menu.key;
  KeyWait one_poll;
  one_poll.until = KeyUntil::kOnePoll;
  WaitKey(run.pc, run.screen, one_poll, key);
  if (key.code < 1 || key.code > kLastFastStartCode || !FromKeyboard(key)) return false;
  run.shell.LoadState = kLoadFastStart;
  run.menu.KeyWaiting = true;
  return true;
}

}  // namespace

ShellStep LoadMenu(MenuRun& run) {
  Shell& shell = run.shell;
  EmptyMenu(shell);
  ReadSelectFile(run.pc.dos, shell);
  for (;;) {
    if (const ShellStep next = CheckPathDefinition(run); next != ShellStep::kLoadMenu) return next;
    if (FastStart(run)) return ShellStep::kKeyLoop;
    switch (ReadDisplayFile(run.pc.dos, shell)) {
      case DisplayRead::kLoaded:
        ReadRemindersOfToday(run);
        return ShellStep::kKeyLoop;
      case DisplayRead::kNotOpened:
        break;
      case DisplayRead::kCorrupt:
        ExitShell(run);
        return ShellStep::kEnd;
    }
  }
}

ShellStep OpenSubMenu(MenuRun& run, int entry) {
  if (!OpenSubMenuFiles(run.pc.dos, run.shell, entry)) return ShellStep::kKeyLoop;
  run.menu.RedrawMode = kRedrawAll;
  SelectColor(run.pc, run.screen, Color::kPlain);
  run.pc.video.Clear();
  return ShellStep::kLoadMenu;
}

void RunShell(MenuRun& run) {
  StartMenuScreen(run.pc, run.screen);
  run.windows.ScreenLines[0] = run.shell.banner;
  // The menu files are saved in the directory the shell starts in, the menu
  // directory: temporary files a killed save left there go.
  run.pc.dos.RemoveStaleTemporaries("");
  FindMenu(run);
  ShellStep step = ShellStep::kLoadMenu;
  for (;;) {
    switch (step) {
      case ShellStep::kRestart:
        RestartMenuScreen(run.pc, run.screen);
        FindMenu(run);
        step = ShellStep::kLoadMenu;
        break;
      case ShellStep::kLoadMenu:
        step = LoadMenu(run);
        // What a check read was for this load only.
        run.shell.CheckedReads.clear();
        break;
      case ShellStep::kKeyLoop:
        step = KeyLoop(run);
        break;
      case ShellStep::kEnd:
        return;
    }
  }
}

}  // namespace qel
