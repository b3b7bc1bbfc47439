#include "menu/create_sub_menu.h"

#include <string>

#include "menu/edit_display.h"
#include "menu/menu_editor.h"
#include "menu/menu_run.h"
#include "menu/select_file.h"
#include "menu/sub_menu.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/input/key_input.h"
#include "screenlib/input/prompts.h"

namespace qel {
namespace {

constexpr char kEntryKeyPrompt[] = "Press <KEY> to be used to select the new menu:";
constexpr char kFileKeyPrompt[] = "Press <KEY> to be used for the menu files, use <.> for Main Menu:";
// The keys a sub-menu's files may be named by, in the order they are
// offered; Enter and Esc end the choice as well.
constexpr char kMenuFileKeys[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ{.#$%^&}0123456789";
constexpr char kMainMenuKey = '.';
// Enter names the blank templates, the key "_", whatever key came before.
constexpr char kEnterFileKey = '_';

void Prompt(MenuRun& run, const char* text) {
  std::string prompt = text;
  SelectionPrompt(run.pc, run.screen, 80, EditorPromptRow(run.shell), prompt, Color::kPrompts);
}

// Asks until a key shown on the menu comes; kNoEntry after Esc. Only a
// character names a key: Enter and the extended keys would otherwise stand
// for whatever key came before them.
int AskForEntry(MenuRun& run) {
  for (;;) {
    ClearBelowMenu(run);
    Prompt(run, kEntryKeyPrompt);
    KeyEvent key;
    WaitKeyInSet(run.pc, run.screen, key);
    if (key.code == kKeyEsc) return kNoEntry;
    if (key.code < kKeySpace || key.code > 255) continue;
    if (const int n = EntryShowingKey(run.shell, static_cast<char>(key.upper)); n != kNoEntry) return n;
  }
}

char AskForFileKey(MenuRun& run) {
  Prompt(run, kFileKeyPrompt);
  KeyEvent key;
  key.text = kMenuFileKeys;
  key.upper = kEnterFileKey;
  WaitKeyInSet(run.pc, run.screen, key);
  if (key.code == kKeyEsc) return kMainMenuKey;
  return key.text.empty() ? kEnterFileKey : key.text[0];
}

}  // namespace

int EntryShowingKey(const Shell& shell, char k) {
  const std::string opened = shell.OpenBracket + k;
  const std::string closed = k + shell.CloseBracket;
  for (int n = 0; n < kEntryCount; ++n) {
    const std::string& label = shell.entries[static_cast<size_t>(n)].label;
    if (label.find(opened) != std::string::npos || label.find(closed) != std::string::npos) return n;
  }
  return kNoEntry;
}

void CreateSubMenu(MenuRun& run) {
  Shell& shell = run.shell;
  const int n = AskForEntry(run);
  if (n == kNoEntry) return;
  MenuEntry& entry = shell.entries[static_cast<size_t>(n)];
  entry.commands[0] = kSubMenuMark;
  const std::string file_key(1, AskForFileKey(run));
  entry.commands[1] = file_key;
  entry.commands[2] = file_key;
  SaveSelectFile(run.pc.dos, shell);
  EditDisplay(run, n);
}

}  // namespace qel
