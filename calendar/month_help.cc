#include "calendar/month_help.h"

#include <array>

#include "calendar/view_parts.h"

namespace qel {

namespace {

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

constexpr HelpWindow kMonthHelp = {"[ MONTH DISPLAY HELP ]", 8, 4, 23, 71, 24, 73, kHelpLines, 22, 21};

}  // namespace

void ShowMonthHelp(CalendarRun& run) { ShowHelpWindow(run, kMonthHelp); }

}  // namespace qel
