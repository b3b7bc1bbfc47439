/*
 * Shows one day's entries and lets the user page, edit, save and open the notes. ShowDayDisplay
 * draws the frame once, then loops: header and rows are drawn again, a pending message is shown, a
 * key is awaited and ActOnKey acts on it. Clicks are turned into key codes first, so both go the
 * same way. The shown day's lines live in run.day and are changed through a DayListLease, which
 * lasts as long as the display. Actions only change state or leave a message; the next pass draws
 * the result.
 */
#include "calendar/day_display.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "calendar/calendar_run.h"
#include "calendar/calendar_sync.h"
#include "calendar/day_list.h"
#include "calendar/entry_editor.h"
#include "calendar/notes.h"
#include "calendar/pending_message.h"
#include "calendar/schedule_dates.h"
#include "calendar/schedule_file.h"
#include "calendar/view_parts.h"
#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/dates/dates.h"
#include "screenlib/windows/frames.h"
#include "screenlib/input/key_input.h"
#include "screenlib/input/key_wait.h"
#include "screenlib/input/mmouse.h"
#include "screenlib/input/text_cursor.h"
#include "screenlib/dates/timing.h"

namespace qel {

namespace {

constexpr int16_t kFirstRow = 4;
constexpr int16_t kLastRow = 22;
constexpr int16_t kHeaderRow = 2;
constexpr int16_t kLineRow = 24;
constexpr int16_t kClockColumn = 64;
constexpr int16_t kHookColumn = 76;
constexpr int kShownWidth = 69;
constexpr std::string_view kFooter =
    "[ <F1> for Help, <N>otes, <Page> days, <TAB> to edit, or <ESC> to return:      ]";
constexpr int16_t kFooterCursorColumn = 76;
constexpr std::string_view kOutsideSpan = "< Date is outside the calendar's years! >";

// Row, first column, last column and the key that a click there stands for. The columns have to
// follow the footer's wording and the marks that DrawWindow puts in column 76.
constexpr std::array<ClickPlace, 8> kClickPlaces = {{
    {2, kHookColumn, kHookColumn, kKeyPageUp},
    {12, kHookColumn, kHookColumn, kKeyHome},
    {22, kHookColumn, kHookColumn, kKeyPageDown},
    {kFooterRow, 4, 5, kKeyF1},  // the F, 1 and H of the footer
    {kFooterRow, 12, 12, kKeyF1},
    {kFooterRow, 19, 19, 'N'},
    {kFooterRow, 41, 43, kKeyTab},
    {kFooterRow, 59, 61, kKeyEsc},
}};

constexpr std::array<HelpLine, 6> kHelpLines = {{
    {1, "<N>otes to edit the notes portion of the file"},
    {2, "  <Page Up>  to step back a day"},
    {3, "<Page Down>  to step forward a day"},
    {4, "     <Home>  to return to the current date "},
    {5, "      <Tab>  to add or edit highlighted entry"},
    {6, "      <Esc>  to return to previous display"},
}};
constexpr DisplayHelp kDayHelp = {{"[ DATE DISPLAY HELP ]", {15, 4, 23, 55}, 7, kHelpLines}, 22, 14};

void WriteAt(CalendarRun& run, int row, int column, Color color_entry, std::string_view text) {
  WriteHiddenAt(run.pc, run.screen, row, column, color_entry, text);
}

bool ShownInSpan(const CalendarRun& run) { return InSpan(run.schedule, run.day.shown.year); }

std::string DateKey(const ScheduleDate& date) { return FormatDate(date.day, date.month, date.year, kDatePrefix); }

bool IsToday(const Schedule& schedule, const ScheduleDate& date) {
  return date.year == schedule.CurrentYear && date.month == schedule.CurrentMonth && date.day == schedule.CurrentDay;
}

// Line i of the list is on row 2i + 2.
int LineOfRow(int16_t row) { return (row - 2) / 2; }

void DrawWindow(CalendarRun& run) {
  DrawFrame(run.pc, run.screen, "", {1, 3, 23, 75}, {BoxDouble, false, Color::kMenu, Color::kText});
  const std::string separator = "\xC7" + std::string(71, '\xC4') + "\xB6";
  // The odd rows are the rules between entries, which is why the cursor moves by two rows. Each
  // rule is 73 columns wide, from 3 to 75, and joins the frame on both sides.
  for (int row = 3; row <= 21; row += 2) WriteAt(run, row, 3, Color::kMenu, separator);
  for (const int row : {2, 12, 22}) WriteAt(run, row, kHookColumn, Color::kMenu, "\xB0");
}

// Blanking the row also wipes the clock at column 64; the wait for a key writes it again.
void WriteHeader(CalendarRun& run) {
  const ScheduleDate& at = run.day.shown;
  const Color color = IsToday(run.schedule, at) ? Color::kHighlight : Color::kMenu;
  // The row as the frame left it, so a longer date or weekday of the day
  // before leaves nothing behind.
  WriteAt(run, kHeaderRow, 5, Color::kText, std::string(kShownWidth, ' '));
  WriteAt(run, kHeaderRow, 5, color, "  " + FormatDate(at.day, at.month, at.year, kDateLong));
  WriteAt(run, kHeaderRow, 35, color, WeekdayNameOf({at.year, at.month, at.day}, 0));
  WriteAt(run, kHeaderRow, 74, color, " ");
}

void WriteRows(CalendarRun& run) {
  const DayList& day = run.day;
  for (int16_t row = kFirstRow; row <= kLastRow; row += 2) {
    const std::string& line = day.lines[LineOfRow(row)];
    // The row leaves out the line's first nine characters and shows the next 69. The size check
    // comes first because substr throws when it starts past the end.
    std::string shown = line.size() > 9 ? line.substr(9, kShownWidth) : std::string();
    shown.resize(kShownWidth, ' ');
    WriteAt(run, row, 5, row == day.cursor_row ? Color::kPrompts : Color::kText, shown);
  }
  // The line under the cursor is shown from its beginning on row 24; with the blank in front, 79
  // characters of it fit.
  std::string full = " " + day.lines[LineOfRow(day.cursor_row)] + " ";
  full.resize(80, ' ');
  WriteAt(run, kLineRow, 1, Color::kFooter, full);
  WriteAt(run, kFooterRow, 1, Color::kPrompts, kFooter);
}

// Tab: the row's line edited and filed where its date says.
void EditRow(CalendarRun& run, DayListLease& lease) {
  DayList& day = run.day;
  if (!ShownInSpan(run)) {
    run.pending_message = std::string(kOutsideSpan);
    return;
  }
  const int index = LineOfRow(day.cursor_row);
  // An empty row starts with the shown day's date, so that a new entry is filed under this day
  // unless the user changes it.
  std::string text = day.lines[index].empty() ? DateKey(day.shown) : day.lines[index];
  if (EditEntryOnRow(run, kLineRow, text)) lease.Replace(index, text);
}

// A click on no listed place moves the cursor and returns kNoAction, so the loop just draws again.
int16_t ClickAction(CalendarRun& run) {
  const TextCell cell = ClickedCell(run);
  if (const int16_t code = KeyOfPlace(kClickPlaces, cell); code != kNoAction) return code;
  const int row = cell.row;
  if (row == kFooterRow) return kNoAction;
  // A rule counts with the entry above it: row 7 gives 6. The clamp takes the header's row 2 to 4
  // and row 24 to 22.
  run.day.cursor_row = static_cast<int16_t>(std::clamp(row - row % 2, static_cast<int>(kFirstRow), static_cast<int>(kLastRow)));
  return kNoAction;
}

// Polls with the clock rewritten at every poll; a left click is the key of
// the place clicked.
int16_t WaitForDayKey(CalendarRun& run, int16_t& upper) {
  KeyWait wait;
  wait.pointer = true;
  wait.clock = ClockRefresh::kEveryPoll;
  wait.clock_row = kHeaderRow;
  wait.clock_column = kClockColumn;
  KeyEvent key;
  WaitKey(run.pc, run.screen, run.timing, wait, key);
  upper = key.upper;
  if (IsLeftClick(key)) {
    const int16_t code = ClickAction(run);
    // ActOnKey looks for letters in `upper`, so the 'N' of a clicked place has to be there as well
    // as in the code.
    upper = code;
    return code;
  }
  return key.code;
}

// False when the user leaves the display.
bool ActOnKey(CalendarRun& run, DayListLease& lease, int16_t code, int16_t upper) {
  DayList& day = run.day;
  Schedule& schedule = run.schedule;
  switch (code) {
    case kKeyUp:
      day.cursor_row = std::max<int16_t>(kFirstRow, static_cast<int16_t>(day.cursor_row - 2));
      return true;
    case kKeyDown:
      day.cursor_row = std::min<int16_t>(kLastRow, static_cast<int16_t>(day.cursor_row + 2));
      return true;
    case kKeyPageUp:
    case kKeyPageDown: {
      // The steps change a copy in place; the shown day itself moves only through the lease.
      ScheduleDate next = day.shown;
      if (code == kKeyPageUp) {
        StepDayBack(next.day, next.month, next.year);
      } else {
        StepDayForward(next.day, next.month, next.year);
      }
      lease.MoveTo(next);
      return true;
    }
    case kKeyHome:
      lease.MoveTo({schedule.CurrentYear, schedule.CurrentMonth, schedule.CurrentDay, 1});
      return true;
    case kKeyTab:
      EditRow(run, lease);
      return true;
    case kKeyF1:
      ShowHelpWindow(run, kDayHelp);
      return true;
    case kKeyEsc:
    // F7 leaves the display as Esc does, though neither the footer nor the help names it.
    case kKeyF7:
      return false;
    default:
      break;
  }
  // Extended keys end here, so that none of them can be taken for a letter below.
  if (code >= kExtendedKeyBase) return true;
  if (upper == 'N') {
    ShowNotes(run, day.shown);
    lease.Commit();
  } else if (upper == 'S' && schedule.DirtyCount != 0) {
    lease.WhileBack([&run] { SaveAndSync(run); });
  }
  return true;
}

}  // namespace

void ShowDayDisplay(CalendarRun& run) {
  Schedule& schedule = run.schedule;
  DayList& day = run.day;
  day.cursor_row = kFirstRow;
  // Emptied before the lease is made: the lease is handed this string, and a message it leaves
  // there has to last until the first pass shows it.
  run.pending_message.clear();
  DrawWindow(run);
  PointAt(run, 12, kHookColumn);
  const ScheduleDate& selected = run.selected_date;
  DayListLease lease(schedule, day, run.pending_message, {selected.year, selected.month, selected.day, 1});
  for (;;) {
    WriteHeader(run);
    WriteRows(run);
    ShowPendingMessage(run, kLineRow);
    ShowTypingCursorAt(run.pc, kFooterRow, kFooterCursorColumn);
    int16_t upper = 0;
    const int16_t code = WaitForDayKey(run, upper);
    // kNoAction, as after a click that only moved the cursor, skips the action but still leads to
    // a new drawing.
    if (code != kNoAction && !ActOnKey(run, lease, code, upper)) break;
  }
  // The day last shown becomes the views' date, so the next view opens where the user paged to. It
  // is read while the lease still stands, which ends with this function.
  run.selected_date = {day.shown.year, day.shown.month, day.shown.day, 1};
}

}  // namespace qel
