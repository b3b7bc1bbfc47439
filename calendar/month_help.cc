/*
 * Shows the month display's help by handing a constant table of lines and window values to
 * ShowHelpWindow. The texts are not tied to the key handling, so a key changed in the month loop
 * needs its line changed here too.
 */
#include "calendar/month_help.h"

#include <array>

#include "calendar/view_parts.h"

namespace qel {

namespace {

// Number 7 has no line, which parts the selections from the paging keys. The array size must match
// the entries: too few would leave empty ones at the end.
constexpr std::array<HelpLine, 12> kHelpLines = {{
    {1, "Use the cursor keys or click with the mouse to select dates."},
    {2, "Select:  <D>ate to display the schedule for the day"},
    {3, "         <W>eek to display the schedule for the week"},
    {4, "         <R>eminder to create or edit center screen reminders"},
    {5, "         <N>otes to edit the notes portion of the file"},
    {6, "         <S>ave any changes  (Always saved at program end)"},
    {8, "  <Page Up>  Step back a month      <Ctrl-Page>  Step by year"},
    {9, "<Page Down>  Step forward a month"},
    {10, "     <Home>  Return to current date          <\xB0>  Mouse hooks"},
    {11, "[Left] mouse button for <Y>es or select"},
    {12, "[Right] mouse button for <N>o     [Left] and [Right] for <Esc>"},
    {13, "<Shift-Tab>  Color configuration          <Esc>  Exit calendar"},
}};

constexpr DisplayHelp kMonthHelp = {{"[ MONTH DISPLAY HELP ]", {8, 4, 23, 71}, 7, kHelpLines}, 22, 21};

}  // namespace

void ShowMonthHelp(CalendarRun& run) { ShowHelpWindow(run, kMonthHelp); }

}  // namespace qel
