#include "menu/edit_commands.h"

#include <array>
#include <string>

#include "menu/edit_display.h"
#include "menu/menu_editor.h"
#include "menu/menu_run.h"
#include "menu/select_file.h"
#include "menu/sub_menu.h"
#include "screenlib/input/blank_rows.h"
#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/input/key_input.h"
#include "screenlib/input/prompts.h"
#include "common/text_case.h"

namespace qel {
namespace {

constexpr int kFirstDigitEntry = 27;  // 0
constexpr int kLastDigitEntry = 36;   // 9

// The entry of the symbol on each digit's key, from 0 to 9.
constexpr std::array<int, 10> kSymbolOfDigit = {
    45,  // 0 )
    37,  // 1 !
    38,  // 2 @
    39,  // 3 #
    40,  // 4 $
    41,  // 5 %
    42,  // 6 ^
    43,  // 7 &
    0,   // 8 *
    44,  // 9 (
};
static_assert(kSymbolOfDigit.size() == kLastDigitEntry - kFirstDigitEntry + 1);
constexpr int16_t kQuestionColumn = 4;
constexpr int16_t kCommandColumn = 21;
constexpr int16_t kCommandLength = 58;
constexpr int kLabelRoom = 76;

constexpr char kCommandPrompt[] =
    "Press <F1> Help, <F2> get DOS command, or <ENTER> when Command is correct:";
constexpr char kCommaMessage[] = "< Commas cannot be used in commands! >";
constexpr char kCanceledMessage[] = "< Change Canceled! >";

void WriteAt(MenuRun& run, int row, int column, Color color_entry, const std::string& text) {
  WriteHiddenAt(run.pc, run.screen, row, column, color_entry, text);
}

// "Do you want the <!> key (y/N)?": true to work on the symbol's entry,
// false for the digit's; Esc sets `cancelled`.
bool WantsSymbol(MenuRun& run, int symbol_entry, bool& cancelled) {
  const std::string& label = run.shell.entries[static_cast<size_t>(symbol_entry)].label;
  WriteAt(run, EditorPromptRow(run.shell), kQuestionColumn, Color::kPrompts,
          "  Do you want the " + label.substr(0, 3) + " key");
  std::string answer = "N";
  int16_t upper = 0;
  int16_t code = 0;
  AskYesNo(run.pc, run.screen, answer, upper, code);
  cancelled = code == kKeyEsc;
  return answer == "Y";
}

// The field for command j on the row above the display's last line, behind
// the entry's key and "Command(j):". False when the edit was cancelled.
bool EditCommand(MenuRun& run, MenuEntry& entry, int j) {
  Shell& shell = run.shell;
  const auto row = static_cast<int16_t>(shell.DisplayCount - 1);
  std::string key = entry.label.substr(0, 4);
  key.resize(4, ' ');
  WriteAt(run, row, kQuestionColumn, Color::kMenu, Blanks(kLabelRoom));
  WriteAt(run, row, kQuestionColumn, Color::kMenu, key + " Command(" + std::to_string(j) + "): ");
  std::string prompt = kCommandPrompt;
  SelectionPrompt(run.pc, run.screen, 80, EditorPromptRow(shell), prompt, Color::kPrompts);

  const EditedLine edited = EditLine(run.editor, entry.commands[static_cast<size_t>(j - 1)],
                                     {.row = row, .column = kCommandColumn, .length = kCommandLength,
                                      .dos_command_key = true});
  if (edited.status != 0) {
    shell.PendingMessage = kCanceledMessage;
    return false;
  }
  std::string text = edited.text;
  // The select file's items end at a comma.
  for (size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',')) {
    shell.PendingMessage = kCommaMessage;
    text[comma] = ';';
  }
  entry.commands[static_cast<size_t>(j - 1)] = text;
  return true;
}

// A sub-menu entry holds the marker alone and one key in each of commands
// 2 and 3, the keys its files are named by.
void TidySubMenuEntry(MenuEntry& entry) {
  if (!IsSubMenuEntry(entry)) return;
  entry.commands[0] = kSubMenuMark;
  for (const size_t j : {1, 2}) entry.commands[j] = UpperCase(entry.commands[j].substr(0, 1));
}

}  // namespace

int ShiftedDigitEntry(int entry) {
  if (entry < kFirstDigitEntry || entry > kLastDigitEntry) return entry;
  return kSymbolOfDigit[static_cast<size_t>(entry - kFirstDigitEntry)];
}

void EditCommands(MenuRun& run, int entry) {
  Shell& shell = run.shell;
  ClearBelowMenu(run);
  if (const int symbol = ShiftedDigitEntry(entry); symbol != entry) {
    bool cancelled = false;
    const bool wants_symbol = WantsSymbol(run, symbol, cancelled);
    if (cancelled) {
      ClearBelowMenu(run);
      return;
    }
    if (wants_symbol) entry = symbol;
  }
  MenuEntry& chosen = shell.entries[static_cast<size_t>(entry)];
  bool accepted = true;
  for (int j = 1; j <= 3 && accepted; ++j) accepted = EditCommand(run, chosen, j);
  DrawMenu(run.pc, run.screen, shell, run.menu);
  ClearBelowMenu(run);
  if (!accepted) return;
  TidySubMenuEntry(chosen);
  SaveSelectFile(run.pc.dos, shell);
  EditDisplay(run, entry);
}

}  // namespace qel
