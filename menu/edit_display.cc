#include "menu/edit_display.h"

#include <algorithm>
#include <utility>

#include "menu/display_file.h"
#include "menu/entry_index.h"
#include "menu/menu_editor.h"
#include "menu/menu_run.h"
#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/input/key_input.h"
#include "screenlib/input/key_wait.h"
#include "screenlib/input/prompts.h"
#include "screenlib/sound/sounds.h"
#include "common/text_case.h"
#include "screenlib/input/text_cursor.h"

namespace qel {
namespace {

constexpr int kFirstSearchRow = 4;
constexpr int16_t kRefusalNote = 40;
constexpr int16_t kNoteLength = 10;
constexpr size_t kLineWidth = 80;
constexpr int16_t kFirstEditColumn = 5;
constexpr int16_t kMostDisplayLinesAfterAdd = 24;
constexpr int16_t kFewestDisplayLinesAfterDelete = 10;

constexpr char kEditorPrompt[] =
    "  Use <Insert>/<Delete> add/remove line, <R>etrieve, <E>dit, or <Esc> to quit:  ";
constexpr char kLinePrompt[] = "Press <F1> for help and <ENTER> when Menu Line is correct: ";
constexpr char kCommaNote[] = "< Commas cannot be used in menu lines! >";

int LastFilledSlot(const Shell& shell) {
  int last = kDisplaySlots;
  while (last > 0 && shell.DisplayLines[last].empty()) --last;
  return last;
}

bool Contains(const std::string& text, const std::string& part) {
  return !part.empty() && text.find(part) != std::string::npos;
}

// The display lines over the menu, the selected one in the prompts' colour,
// each as one full row so that no longer line's end stays beside it.
void ShowEditor(MenuRun& run, int selected) {
  Pc& pc = run.pc;
  ClearBelowMenu(run);
  SelectColor(pc, run.screen, Color::kPrompts);
  HideCursorAt(pc, EditorPromptRow(run.shell), 1);
  pc.video.Write(kEditorPrompt);
  for (int row = 1; row <= run.shell.DisplayCount; ++row) {
    std::string shown = run.shell.DisplayLines[row].substr(0, kLineWidth);
    shown.resize(kLineWidth, ' ');
    SelectColor(pc, run.screen, row == selected ? Color::kPrompts : Color::kMenu);
    HideCursorAt(pc, row, 1);
    pc.video.Write(shown);
  }
}

KeyEvent WaitForKey(MenuRun& run) {
  KeyEvent key;
  WaitKey(run.pc, run.screen, run.timing, {}, key);
  return key;
}

// Insert and retrieve: a display of 24 lines takes no more, which still
// counts as a change; a file whose last line would pass slot 50 refuses,
// so that no line is lost.
void AddLine(MenuRun& run, int r, const std::string& line, int& changes) {
  Shell& shell = run.shell;
  if (shell.DisplayCount < kMostDisplayLinesAfterAdd && !OpenDisplayLine(shell, r, line)) {
    AddEditorNote(shell, "< No room for another line in " + shell.DisplayFileName + "! >");
    return;
  }
  ++changes;
}

void DeleteLine(MenuRun& run, int r, int& changes) {
  Shell& shell = run.shell;
  run.menu_editor.RetrieveBuffer = shell.DisplayLines[r];
  if (shell.DisplayCount > kFewestDisplayLinesAfterDelete && r < shell.DisplayCount) {
    RemoveDisplayLine(shell, r);
    ++changes;
    return;
  }
  int16_t note = kRefusalNote;
  int16_t length = kNoteLength;
  PlayNote(run.pc, shell.SoundSetting, note, length);
}

// The display file reads its lines as items, so a comma would split a line
// in two at the next start.
std::string WithoutCommas(std::string line, Shell& shell) {
  if (line.find(',') == std::string::npos) return line;
  std::replace(line.begin(), line.end(), ',', ';');
  AddEditorNote(shell, kCommaNote);
  return line;
}

// The cursor starts on the first key: the character after the first open
// bracket, but not left of column 5.
int16_t FirstKeyPosition(const Shell& shell, const std::string& line) {
  const size_t bracket = shell.OpenBracket.empty() ? 0 : line.find(shell.OpenBracket);
  const size_t p = bracket == std::string::npos ? 1 : bracket + 2;
  return static_cast<int16_t>(std::clamp<size_t>(p, kFirstEditColumn, kLineWidth));
}

void EditSelectedLine(MenuRun& run, int r, int changes) {
  Shell& shell = run.shell;
  std::string& line = shell.DisplayLines[r];
  const std::string before = line;
  const int16_t cursor_position = FirstKeyPosition(shell, line);
  std::string prompt = kLinePrompt;
  SelectionPrompt(run.pc, run.screen, 80, EditorPromptRow(shell), prompt, Color::kPrompts);
  EditedLine edited = EditLine(run.editor, line,
                               {.row = static_cast<int16_t>(r), .column = 1, .length = kLineWidth,
                                .cursor_position = cursor_position});
  if (edited.status == 0) line = WithoutCommas(std::move(edited.text), shell);
  if (line != before || changes > 0) SaveDisplayFile(run.pc.dos, shell);
}

// The editor's rows below the menu go with it, so that no prompt of it
// stays under the menu the key loop draws.
void Leave(MenuRun& run, int16_t redraw_mode) {
  ClearBelowMenu(run);
  run.menu.RedrawMode = redraw_mode;
}

}  // namespace

bool OpenDisplayLine(Shell& shell, int r, std::string line) {
  auto& lines = shell.DisplayLines;
  const int last = std::max(LastFilledSlot(shell), r - 1);
  if (last >= kDisplaySlots) return false;
  std::move_backward(lines.begin() + r, lines.begin() + last + 1, lines.begin() + last + 2);
  lines[static_cast<size_t>(r)] = std::move(line);
  ++shell.DisplayCount;
  return true;
}

void RemoveDisplayLine(Shell& shell, int r) {
  auto& lines = shell.DisplayLines;
  const int last = std::max(LastFilledSlot(shell), r);
  std::move(lines.begin() + r + 1, lines.begin() + last + 1, lines.begin() + r);
  lines[static_cast<size_t>(last)].clear();
  --shell.DisplayCount;
}

int StartingRow(const Shell& shell, int entry) {
  if (entry >= 0 && entry < kEntryCount) {
    const std::string& label = shell.entries[static_cast<size_t>(entry)].label;
    const std::string key = label.substr(0, 2);
    const bool two_keys = kEntryKeys[static_cast<size_t>(entry)].size() == 2;
    const std::string second_key = two_keys && label.size() > 2 ? label.substr(2, 2) : "";
    for (int row = kFirstSearchRow; row <= shell.DisplayCount - 2; ++row) {
      const std::string text = UpperCase(shell.DisplayLines[static_cast<size_t>(row)]);
      if (Contains(text, key) || Contains(text, second_key)) return row;
    }
  }
  return std::max(shell.DisplayCount - 3, 1);
}

void EditDisplay(MenuRun& run, int entry) {
  Shell& shell = run.shell;
  // Esc leaves the menu as its file has it.
  const auto kept_lines = shell.DisplayLines;
  const int16_t kept_count = shell.DisplayCount;
  int r = std::min<int>(StartingRow(shell, entry), std::max<int>(shell.DisplayCount, 1));
  int changes = 0;
  for (;;) {
    ShowEditor(run, r);
    const KeyEvent key = WaitForKey(run);
    switch (key.code) {
      case kKeyTab:
      case 'e':
      case 'E':
        if (shell.DisplayCount > 0) {
          EditSelectedLine(run, r, changes);
          // The bracket pair may have changed with the line.
          Leave(run, kRedrawAll);
          return;
        }
        break;
      case kKeyCtrlR:
      case 'R':
      case 'r': {
        std::string& buffer = run.menu_editor.RetrieveBuffer;
        if (buffer.empty()) buffer = kBlankDisplayLine;
        AddLine(run, r, buffer, changes);
        break;
      }
      case kKeyUp:
        r = std::max(r - 1, 1);
        break;
      case kKeyDown:
        r = std::min<int>(r + 1, shell.DisplayCount);
        break;
      case kKeyInsert:
        AddLine(run, r, kBlankDisplayLine, changes);
        break;
      case kKeyDelete:
        DeleteLine(run, r, changes);
        break;
      case kKeyEnter:
        if (changes > 0) SaveDisplayFile(run.pc.dos, shell);
        Leave(run, kRedrawKeepPair);
        return;
      case kKeyEsc:
        shell.DisplayLines = kept_lines;
        shell.DisplayCount = kept_count;
        Leave(run, kRedrawKeepPair);
        return;
      default:
        break;
    }
    r = std::clamp<int>(r, 1, std::max<int>(shell.DisplayCount, 1));
  }
}

}  // namespace qel
