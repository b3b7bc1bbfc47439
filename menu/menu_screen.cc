#include "menu/menu_screen.h"

#include <algorithm>
#include <array>

#include "menu/reminders.h"
#include "screenlib/input/blank_rows.h"
#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/input/mmouse.h"
#include "screenlib/input/text_cursor.h"

namespace qel {
namespace {

constexpr int kDateRow = 2;
constexpr int kDateColumn = 5;
constexpr size_t kLineWidth = 80;  // a row shows the first 80 characters of its line

struct BracketPair {
  char open;
  char close;
};

// In the order they are looked for.
constexpr std::array<BracketPair, 4> kBracketPairs = {{
    {'<', '>'},
    {'(', ')'},
    {'[', ']'},
    {'{', '}'},
}};

void WriteAt(Pc& pc, int row, int column, std::string_view text) {
  HideCursorAt(pc, row, column);
  pc.video.Write(text);
}

void HighlightKeys(Pc& pc, const ScreenState& state, int row, std::string_view line, const Shell& shell) {
  if (line.find(shell.OpenBracket[0]) == std::string_view::npos) return;
  for (const Highlight& key : BracketedKeys(line, shell.OpenBracket[0], shell.CloseBracket[0])) {
    SelectColor(pc, state, Color::kHighlight);
    const size_t room = kLineWidth + 1 - static_cast<size_t>(key.column);
    WriteAt(pc, row, key.column, line.substr(key.column - 1, std::min(static_cast<size_t>(key.length), room)));
  }
}

void DrawRow(Pc& pc, const ScreenState& state, Shell& shell, MenuScreen& menu, int row) {
  const std::string_view line = shell.DisplayLines[row];
  SelectColor(pc, state, Color::kMenu);
  WriteAt(pc, row, 1, line.substr(0, kLineWidth));
  if (shell.OpenBracket.empty()) {
    menu.RedrawMode = kRedrawFromRow4;
    FindBracketPair(line, shell.OpenBracket, shell.CloseBracket);
  }
  if (!shell.OpenBracket.empty()) HighlightKeys(pc, state, row, line, shell);
  // In the colours in force: the highlight's when the row had one.
  if (row == kDateRow) WriteAt(pc, row, kDateColumn, menu.TodayName + "  " + menu.TodayText);
  if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
    menu.CursorRow = static_cast<int16_t>(row);
    menu.CursorColumn = static_cast<int16_t>(std::min<size_t>(colon + 3, kLineWidth));
  }
}

}  // namespace

bool FindBracketPair(std::string_view line, std::string& open, std::string& close) {
  for (const BracketPair& pair : kBracketPairs) {
    if (line.find(pair.open) != std::string_view::npos) {
      open.assign(1, pair.open);
      close.assign(1, pair.close);
      return true;
    }
  }
  return false;
}

std::vector<Highlight> BracketedKeys(std::string_view line, char open, char close) {
  std::vector<Highlight> keys;
  // Brackets past the last column are never drawn; looking no further keeps
  // a line of a megabyte of brackets quick.
  const std::string_view shown = line.substr(0, kLineWidth);
  for (size_t at = shown.find(open, 1); at != std::string_view::npos; at = shown.find(open, at + 1)) {
    const size_t end = line.find(close, at + 1);
    if (end == std::string_view::npos) break;
    keys.push_back({static_cast<int>(at) + 2, static_cast<int>(end - at - 1)});
  }
  return keys;
}

void DrawMenu(Pc& pc, ScreenState& state, Shell& shell, MenuScreen& menu) {
  if (menu.RedrawMode == kRedrawAll) {
    shell.OpenBracket.clear();
    shell.CloseBracket.clear();
  }
  int first_row = 1;
  if (menu.RedrawMode == kRedrawFromRow4) {
    first_row = 4;
  } else if (menu.RedrawMode == kRedrawKeepPair) {
    menu.RedrawMode = kRedrawFromRow4;
  }
  for (int row = first_row; row <= shell.DisplayCount; ++row) DrawRow(pc, state, shell, menu, row);
  if (shell.LoadState == kLoadSubMenu) {
    ClearRows(pc, state, state.ScreenWidth, static_cast<int16_t>(shell.DisplayCount + 1), state.ScreenHeight,
              Color::kPlain);
  }
  DrawReminders(pc, state, shell);
  MouseShow(pc, state);
}

}  // namespace qel
