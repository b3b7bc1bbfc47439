#include "menu/help_windows.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/windows/frames.h"
#include "screenlib/input/key_input.h"
#include "screenlib/input/text_cursor.h"

namespace qel {
namespace {

constexpr int16_t kLowestBottom = 15;  // H at least 15: the window fits below row 3

struct HelpLine {
  int16_t above;  // rows above H
  std::string_view text;
};

constexpr int16_t kHelpTextColumn = 5;
constexpr std::array<HelpLine, 8> kHelpLines = {{
    {10, "      <Tab>  Scanner Function"},
    {9, "<Shift-Tab>  Color Configuration "},
    {8, " <Alt><key>  Edit Commands "},
    {7, "  <Ctrl><E>  Edit Menu Display"},
    {6, "  <Ctrl><M>  Create/access Menu"},
    {5, "Use QELCLDR.EXE to edit reminders."},
    {4, "Refer to QELMENU.DOC for details."},
    {3, "Support: see README.md of QEL."},
}};

constexpr int16_t kMouseTextColumn = 51;
constexpr std::array<HelpLine, 4> kMouseLines = {{
    {8, "[Right] button is <N>o."},
    {7, "[Left]  button is <Y>es"},
    {6, "           or to select."},
    {4, "[Left] & [Right] is <Esc>."},
}};

// A framed window grown from its centre, in the frame and window-text
// colours, with its lines.
template <size_t N>
void ShowWindow(MenuRun& run, std::string_view title, int16_t top, int16_t left, int16_t bottom, int16_t right,
                int16_t h, int16_t text_column, const std::array<HelpLine, N>& lines) {
  std::string box(BoxDouble);
  double border = kColorFrames;
  double interior = kColorWindowText;
  ExplodeFrame(run.pc, run.screen, run.timing, title, box, top, left, bottom, right, 1, border, interior);
  SelectColor(run.pc, run.screen, kColorWindowText);
  for (const HelpLine& line : lines) {
    HideCursorAt(run.pc, h - line.above, text_column);
    run.pc.video.Write(line.text);
  }
}

}  // namespace

void ShowHelpWindows(MenuRun& run) {
  const int16_t h = std::max(run.shell.DisplayCount, kLowestBottom);
  ShowWindow(run, "[ HELP WINDOW ]", static_cast<int16_t>(h - 11), 2, static_cast<int16_t>(h - 1), 41, h,
             kHelpTextColumn, kHelpLines);
  SelectColor(run.pc, run.screen, kColorPrompts);
  HideCursorAt(run.pc, h - 2, kHelpTextColumn);
  run.pc.video.Write("  < Press any <KEY> to continue > ");
  if (run.screen.MousePresent != 0) {
    ShowWindow(run, "[ MOUSE HELP ]", static_cast<int16_t>(h - 9), 48, static_cast<int16_t>(h - 3), 79, h,
               kMouseTextColumn, kMouseLines);
  }
  KeyEvent& key = run.menu.key;
  key.text.clear();
  WaitKeyInSet(run.pc, run.screen, key);
}

}  // namespace qel
