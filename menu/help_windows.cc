#include "menu/help_windows.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/input/key_input.h"
#include "screenlib/input/text_cursor.h"
#include "screenlib/windows/help_window.h"

namespace qel {
namespace {

constexpr int16_t kLowestBottom = 15;  // H at least 15: the window fits below row 3

// Rows count from each window's top row: H - 11 for the help window,
// H - 9 for the mouse help.
constexpr std::array<HelpLine, 8> kHelpLines = {{
    {1, "      <Tab>  Scanner Function"},
    {2, "<Shift-Tab>  Color Configuration "},
    {3, " <Alt><key>  Edit Commands "},
    {4, "  <Ctrl><E>  Edit Menu Display"},
    {5, "  <Ctrl><M>  Create/access Menu"},
    {6, "Use QELCLDR.EXE to edit reminders."},
    {7, "Refer to QELMENU.DOC for details."},
    {8, "Support: see README.md of QEL."},
}};

constexpr std::array<HelpLine, 4> kMouseLines = {{
    {1, "[Right] button is <N>o."},
    {2, "[Left]  button is <Y>es"},
    {3, "           or to select."},
    {5, "[Left] & [Right] is <Esc>."},
}};

constexpr int16_t kHelpTextColumn = 5;

}  // namespace

void ShowHelpWindows(MenuRun& run) {
  const int16_t h = std::max(run.shell.DisplayCount, kLowestBottom);
  const HelpWindow help = {"[ HELP WINDOW ]", {static_cast<int16_t>(h - 11), 2, static_cast<int16_t>(h - 1), 41},
                           kHelpTextColumn, kHelpLines};
  DrawHelpWindow(run.pc, run.screen, run.timing, help);
  SelectColor(run.pc, run.screen, Color::kPrompts);
  HideCursorAt(run.pc, h - 2, kHelpTextColumn);
  run.pc.video.Write("  < Press any <KEY> to continue > ");
  if (run.screen.MousePresent != 0) {
    const HelpWindow mouse = {"[ MOUSE HELP ]", {static_cast<int16_t>(h - 9), 48, static_cast<int16_t>(h - 3), 79}, 51,
                              kMouseLines};
    DrawHelpWindow(run.pc, run.screen, run.timing, mouse);
  }
  KeyEvent& key = run.menu.key;
  key.text.clear();
  WaitKeyInSet(run.pc, run.screen, key);
}

}  // namespace qel
