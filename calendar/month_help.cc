#include "calendar/month_help.h"

#include <array>
#include <string>
#include <string_view>

#include "screenlib/color_select.h"
#include "screenlib/color_tables.h"
#include "screenlib/frames.h"
#include "screenlib/key_input.h"
#include "screenlib/text_cursor.h"
#include "screenlib/window_stack.h"

namespace qel {

namespace {

constexpr int16_t kTop = 8;
constexpr int16_t kLeft = 4;
constexpr int16_t kBottom = 23;
constexpr int16_t kRight = 71;
constexpr int16_t kSavedBottom = 24;  // the shadow's rows and columns too
constexpr int16_t kSavedRight = 73;
constexpr int16_t kTextColumn = 7;
constexpr int16_t kSlot = 0;

struct HelpLine {
  int16_t row;
  std::string_view text;
};

constexpr std::array<HelpLine, 12> kHelpLines = {{
    {9, "Use the cursor keys or click with the mouse to select dates."},
    {10, "Select:  <D>ate to display the schedule for the day"},
    {11, "         <W>eek to display the schedule for the week"},
    {12, "         <R>eminder to create or edit center screen reminders"},
    {13, "         <N>otes to edit the notes portion of the file"},
    {14, "         <S>ave any changes  (Always saved at program end)"},
    {16, "  <Page Up>  Step back a month      <Ctrl-Page>  Step by year"},
    {17, "<Page Down>  Step forward a month"},
    {18, "     <Home>  Return to current date          <\xB0>  Mouse hooks"},
    {19, "[Left] mouse button for <Y>es or select"},
    {20, "[Right] mouse button for <N>o     [Left] and [Right] for <Esc>"},
    {21, "<Shift-Tab>  Color configuration          <Esc>  Exit calendar"},
}};

constexpr std::string_view kPrompt = " Press any <KEY> to continue:   ";
constexpr int16_t kPromptRow = 22;
constexpr int16_t kPromptColumn = 21;

}  // namespace

void ShowMonthHelp(CalendarRun& run) {
  Pc& pc = run.pc;
  OpenWindowLevel(pc, run.screen, run.windows, kSlot, kTop, kLeft, kSavedBottom, kSavedRight);
  std::string box(BoxDouble);
  int16_t top = kTop;
  int16_t left = kLeft;
  int16_t bottom = kBottom;
  int16_t right = kRight;
  double border = kColorFrames;
  double interior = kColorWindowText;
  ExplodeFrame(pc, run.screen, run.timing, "[ MONTH DISPLAY HELP ]", box, top, left, bottom, right, 1, border,
               interior);
  SelectColor(pc, run.screen, kColorWindowText);
  for (const HelpLine& line : kHelpLines) {
    HideCursorAt(pc, line.row, kTextColumn);
    pc.video.Write(line.text);
  }
  SelectColor(pc, run.screen, kColorPrompts);
  HideCursorAt(pc, kPromptRow, kPromptColumn);
  pc.video.Write(kPrompt);
  ShowTypingCursorAt(pc, kPromptRow, kPromptColumn + static_cast<int>(kPrompt.size()) - 2);
  KeyEvent key;
  do {
    PollKey(pc, run.screen, key);
  } while (key.code == 0);
  CloseWindowLevel(pc, run.screen, run.windows, kSlot, kTop, kLeft);
}

}  // namespace qel
