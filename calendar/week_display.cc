#include "calendar/week_display.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "calendar/calendar_run.h"
#include "calendar/calendar_sync.h"
#include "calendar/day_display.h"
#include "calendar/entry_editor.h"
#include "calendar/pending_message.h"
#include "calendar/schedule_dates.h"
#include "calendar/schedule_file.h"
#include "calendar/schedule_save.h"
#include "calendar/view_parts.h"
#include "screenlib/input/blank_rows.h"
#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/dates/dates.h"
#include "screenlib/input/key_input.h"
#include "screenlib/input/key_wait.h"
#include "screenlib/input/mmouse.h"
#include "screenlib/input/text_cursor.h"

namespace qel {

namespace {

constexpr int16_t kLeftColumn = 2;
constexpr int16_t kRightColumn = 41;
constexpr int16_t kFirstEntryRow = 3;
constexpr int16_t kLastEntryRow = 22;
constexpr int16_t kLeftLastEntryRow = 21;  // Wednesday's fifth slot
constexpr int16_t kTextRow = 24;
constexpr int16_t kFooterCursorColumn = 78;
constexpr int kHalfWidth = 38;
constexpr size_t kShownFrom = 8;  // characters 9-46: the date prefix's last blank and the text
constexpr int kRowWidth = 80;
constexpr int16_t kHookColumn = 80;
constexpr int16_t kHomeHookRow = 12;
constexpr int kDaysInWeek = 7;
constexpr std::string_view kMouseHook = "\xB0";
constexpr std::string_view kOutsideSpan = "< Date is outside the calendar's years! >";

constexpr std::string_view kFooter =
    "[ <F1> Help, <D>ate, <N>otes, <Page> weeks, "
    "<TAB> edits, or <ESC> to return:   ]";
static_assert(kFooter.size() == kRowWidth);

// Where each day of the week stands, Monday first.
struct DayPlace {
  int16_t header_row;
  int16_t slots;  // the slots shown; Saturday's and Sunday's others are reached through D
  int16_t column;
  std::string_view name;
};
constexpr std::array<DayPlace, kDaysInWeek> kDayPlaces = {{
    {2, 5, kLeftColumn, "         Monday"},
    {9, 5, kLeftColumn, "         Tuesday"},
    {16, 5, kLeftColumn, "         Wednesday"},
    {2, 5, kRightColumn, "        Thursday"},
    {9, 5, kRightColumn, "        Friday"},
    {16, 2, kRightColumn, "        Saturday"},
    {20, 2, kRightColumn, "        Sunday"},
}};
static_assert(kDayPlaces.size() == 7);

// A click on one of these places works as its key.
constexpr std::array<ClickPlace, 9> kClickPlaces = {{
    {2, 80, 80, kKeyPageUp},  // the hooks
    {12, 80, 80, kKeyHome},
    {22, 80, 80, kKeyPageDown},
    {25, 4, 5, kKeyF1},  // the F, 1 and H of the footer
    {25, 8, 8, kKeyF1},
    {25, 15, 15, 'D'},
    {25, 23, 23, 'N'},
    {25, 46, 48, kKeyTab},
    {25, 62, 64, kKeyEsc},
}};

struct WeekDisplay {
  int16_t CursorRow = kFirstEntryRow;
  int16_t CursorColumn = kLeftColumn;
  bool PlaceOnSelectedDay = true;  // the next drawing puts the cursor on the selected day's first row
  std::array<ScheduleDate, kDaysInWeek> days{};  // the dates shown, Monday first
  std::string HighlightedText;
};

void WriteAt(Pc& pc, int row, int column, std::string_view text) {
  HideCursorAt(pc, row, column);
  pc.video.Write(text);
}

std::string Repeat(std::string_view piece, int times) {
  std::string row;
  for (int i = 0; i < times; ++i) row += piece;
  return row;
}

// One frame row: its left end, a half's fill, the middle, the fill, its right end.
std::string FrameRow(std::string_view left, std::string_view fill, std::string_view middle,
                     std::string_view right) {
  return std::string(left) + Repeat(fill, kHalfWidth) + std::string(middle) + Repeat(fill, kHalfWidth) +
         std::string(right);
}

void DrawWeekFrame(CalendarRun& run) {
  Pc& pc = run.pc;
  pc.video.SetPages(0, 0);
  // The frame stops at column 79; column 80 keeps the hooks, not what the display before left there.
  ClearRows(pc, run.screen, kRowWidth, 1, 23, Color::kPlain);
  SelectColor(pc, run.screen, Color::kMenu);
  WriteAt(pc, 1, 1, FrameRow("\xC9", "\xCD", "\xD1", "\xBB"));
  const std::string middle = FrameRow("\xBA", " ", "\xB3", "\xBA");
  const std::string divider = FrameRow("\xC7", "\xC4", "\xC5", "\xB6");
  for (int row = 2; row <= 22; ++row) WriteAt(pc, row, 1, row == 8 || row == 15 ? divider : middle);
  WriteAt(pc, 19, 40, "\xC3" + Repeat("\xC4", kHalfWidth) + "\xB6");
  WriteAt(pc, 23, 1, FrameRow("\xC8", "\xCD", "\xCF", "\xBC"));
  for (const int16_t row : {int16_t{2}, kHomeHookRow, int16_t{22}}) WriteAt(pc, row, kHookColumn, kMouseHook);
}


// The slot's text; a day outside the span has none.
const std::string& StoreTextOf(const Schedule& schedule, const ScheduleDate& date, int slot) {
  static const std::string kNone;
  if (!InSpan(schedule, date.year)) return kNone;
  return SlotText(schedule, date.year, date.month, date.day, slot);
}

// Characters 9-46 of the entry, padded to the half's width.
std::string ShownPart(const std::string& text) {
  std::string shown = text.size() > kShownFrom ? text.substr(kShownFrom, kHalfWidth) : std::string();
  shown.resize(kHalfWidth, ' ');
  return shown;
}

void WriteHeader(CalendarRun& run, const DayPlace& place, const ScheduleDate& date) {
  Pc& pc = run.pc;
  const Schedule& schedule = run.schedule;
  if (!InSpan(schedule, date.year)) {
    SelectColor(pc, run.screen, Color::kText);
    WriteAt(pc, place.header_row, place.column, std::string(kHalfWidth, ' '));
    return;
  }
  // The frame's blanks come back under the gap, which a blanked day left in another colour.
  SelectColor(pc, run.screen, Color::kMenu);
  WriteAt(pc, place.header_row, place.column, std::string(kHalfWidth, ' '));
  const bool today =
      date.year == schedule.CurrentYear && date.month == schedule.CurrentMonth && date.day == schedule.CurrentDay;
  SelectColor(pc, run.screen, today ? Color::kHighlight : Color::kMenu);
  WriteAt(pc, place.header_row, place.column, place.name);
  const std::string long_date = FormatDate(date.day, date.month, date.year, kDateLong) + " ";
  WriteAt(pc, place.header_row, place.column + kHalfWidth - static_cast<int>(long_date.size()), long_date);
}

// The row under the cursor becomes the highlight and its entry the selected one.
void WriteEntryRows(CalendarRun& run, WeekDisplay& week, const DayPlace& place, const ScheduleDate& date) {
  Pc& pc = run.pc;
  const bool in_span = InSpan(run.schedule, date.year);
  for (int16_t slot = 1; slot <= place.slots; ++slot) {
    const int16_t row = static_cast<int16_t>(place.header_row + slot);
    const std::string& text = StoreTextOf(run.schedule, date, slot);
    const bool highlighted = in_span && row == week.CursorRow && place.column == week.CursorColumn;
    if (highlighted) {
      week.HighlightedText = text;
      run.selected_date = {date.year, date.month, date.day, slot};
    }
    SelectColor(pc, run.screen, highlighted ? Color::kPrompts : Color::kText);
    WriteAt(pc, row, place.column, ShownPart(text));
  }
}

void WriteTextRowAndFooter(CalendarRun& run, const WeekDisplay& week) {
  Pc& pc = run.pc;
  std::string row = " " + week.HighlightedText;
  row.resize(kRowWidth, ' ');
  SelectColor(pc, run.screen, Color::kFooter);
  WriteAt(pc, kTextRow, 1, row);
  SelectColor(pc, run.screen, Color::kPrompts);
  WriteAt(pc, kFooterRow, 1, kFooter);
}

void DrawWeek(CalendarRun& run, WeekDisplay& week) {
  const ScheduleDate selected = run.selected_date;
  int16_t day = selected.day;
  int16_t month = selected.month;
  int16_t year = selected.year;
  int weekday = 0;  // of the selected date, Monday 0
  while (weekday < kDaysInWeek - 1 && WeekdayOf({year, month, day}) != 0) {
    StepDayBack(day, month, year);
    ++weekday;
  }
  // Placed before any row is written, so no earlier day takes the highlight.
  if (week.PlaceOnSelectedDay) {
    week.CursorRow = static_cast<int16_t>(kDayPlaces[weekday].header_row + 1);
    week.CursorColumn = kDayPlaces[weekday].column;
    week.PlaceOnSelectedDay = false;
  }
  week.HighlightedText.clear();
  for (int i = 0; i < kDaysInWeek; ++i) {
    week.days[i] = {year, month, day, 0};
    WriteHeader(run, kDayPlaces[i], week.days[i]);
    WriteEntryRows(run, week, kDayPlaces[i], week.days[i]);
    StepDayForward(day, month, year);
  }
  WriteTextRowAndFooter(run, week);
  ShowPendingMessage(run, kTextRow);
  ShowTypingCursorAt(run.pc, kFooterRow, kFooterCursorColumn);
}

// The rows between two days' entries, and where the cursor goes from them:
// stepping off a day's rows goes on to the next day's first row or back to
// the previous day's last.
struct RowStep {
  int16_t row;
  bool right_half_only;
  int16_t becomes;
};
constexpr std::array<RowStep, 6> kRowSteps = {{
    {8, false, 10},  // Monday / Tuesday, Thursday / Friday
    {9, false, 7},
    {15, false, 17},  // Tuesday / Wednesday, Friday / Saturday
    {16, false, 14},
    {19, true, 21},  // Saturday / Sunday
    {20, true, 18},
}};

void KeepCursorOnEntryRows(WeekDisplay& week) {
  week.CursorColumn = week.CursorColumn < kRightColumn ? kLeftColumn : kRightColumn;
  const bool right_half = week.CursorColumn == kRightColumn;
  week.CursorRow = std::clamp(week.CursorRow, kFirstEntryRow, right_half ? kLastEntryRow : kLeftLastEntryRow);
  for (const RowStep& step : kRowSteps) {
    if (week.CursorRow == step.row && (right_half || !step.right_half_only)) {
      week.CursorRow = step.becomes;
      break;
    }
  }
}

// The date whose rows hold the cursor.
const ScheduleDate& CursorDay(const WeekDisplay& week) {
  for (int i = 0; i < kDaysInWeek; ++i) {
    const DayPlace& place = kDayPlaces[i];
    if (place.column == week.CursorColumn && week.CursorRow > place.header_row &&
        week.CursorRow <= place.header_row + place.slots) {
      return week.days[i];
    }
  }
  return week.days[0];
}

constexpr std::array<HelpLine, 7> kHelpLines = {{
    {1, "<D>ate to display the schedule for the day"},
    {2, "<N>otes to edit the notes portion of the file"},
    {3, "  <Page Up>  to step back a week"},
    {4, "<Page Down>  to step forward a week"},
    {5, "     <Home>  to return to the current date "},
    {6, "      <Tab>  to add or edit highlighted entry"},
    {7, "      <Esc>  to return to Months"},
}};
constexpr DisplayHelp kWeekHelp = {{"[ WEEK DISPLAY HELP ]", {14, 4, 23, 55}, 7, kHelpLines}, 22, 14};

// Tab: the highlighted entry, or a new one with its row's date prefix.
void EditHighlightedEntry(CalendarRun& run, const WeekDisplay& week) {
  Schedule& schedule = run.schedule;
  // The entry highlighted when Tab came: the edit is filed in its place.
  const ScheduleDate selected = run.selected_date;
  if (!InSpan(schedule, CursorDay(week).year) || !InSpan(schedule, selected.year)) {
    run.pending_message = std::string(kOutsideSpan);
    return;
  }
  std::string text = SlotText(schedule, selected.year, selected.month, selected.day, selected.slot);
  if (text.empty()) text = FormatDate(selected.day, selected.month, selected.year, kDatePrefix) + "  ";
  if (EditEntryOnRow(run, kTextRow, text)) Tell(run.pending_message, ReplaceLine(schedule, selected, text).message);
}

void StepWeek(ScheduleDate& date, bool back) {
  for (int i = 0; i < kDaysInWeek; ++i) {
    if (back) {
      StepDayBack(date.day, date.month, date.year);
    } else {
      StepDayForward(date.day, date.month, date.year);
    }
  }
}

KeyEvent WaitForWeekKey(CalendarRun& run) {
  KeyWait wait;
  wait.read = KeyRead::kLast;
  wait.pointer = true;
  KeyEvent key;
  WaitKey(run.pc, run.screen, run.timing, wait, key);
  return key;
}

// A left click: the key of the place clicked, or kNoAction after moving the
// cursor there (the footer's other columns do nothing).
int16_t ClickAction(CalendarRun& run, WeekDisplay& week) {
  const TextCell cell = ClickedCell(run);
  if (const int16_t code = KeyOfPlace(kClickPlaces, cell); code != kNoAction) return code;
  const auto [row, column] = cell;
  if (row == kFooterRow) return kNoAction;
  week.CursorRow = static_cast<int16_t>(row);
  week.CursorColumn = static_cast<int16_t>(column);
  return kNoAction;
}

// Acts on a key; false when the display is left. Letters count in either case.
bool ActOnKey(CalendarRun& run, WeekDisplay& week, int16_t code, int16_t upper) {
  Schedule& schedule = run.schedule;
  switch (code) {
    case kKeyUp:
      --week.CursorRow;
      return true;
    case kKeyDown:
      ++week.CursorRow;
      return true;
    case kKeyLeft:
      week.CursorColumn = kLeftColumn;
      return true;
    case kKeyRight:
      week.CursorColumn = kRightColumn;
      return true;
    case kKeyPageUp:
    case kKeyPageDown:
      StepWeek(run.selected_date, code == kKeyPageUp);
      return true;
    case kKeyHome:
      run.selected_date = {schedule.CurrentYear, schedule.CurrentMonth, schedule.CurrentDay, 1};
      week.PlaceOnSelectedDay = true;
      return true;
    case kKeyTab:
      EditHighlightedEntry(run, week);
      return true;
    case kKeyF1:
      ShowHelpWindow(run, kWeekHelp);
      week.PlaceOnSelectedDay = true;
      return true;
    case kKeyEsc:
    case kKeyF7:
      return false;
    default:
      break;
  }
  if (code >= kExtendedKeyBase) return true;
  switch (upper) {
    case 'D':
      // The store holds no day outside the span, so there is nothing to show.
      if (!InSpan(schedule, run.selected_date.year)) {
        run.pending_message = std::string(kOutsideSpan);
        break;
      }
      ShowDayDisplay(run);
      DrawWeekFrame(run);
      week.CursorRow = kFirstEntryRow;
      break;
    case 'N':
      ShowNotes(run, run.selected_date);
      break;
    case 'S':
      if (schedule.DirtyCount != 0) SaveAndSync(run);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace

void ShowWeekDisplay(CalendarRun& run) {
  WeekDisplay week;
  DrawWeekFrame(run);
  PointAt(run, kHomeHookRow, kHookColumn);
  for (;;) {
    DrawWeek(run, week);
    const KeyEvent key = WaitForWeekKey(run);
    int16_t code = key.code;
    int16_t upper = key.upper;
    if (IsLeftClick(key)) {
      code = ClickAction(run, week);
      upper = code;
    }
    if (code != kNoAction && !ActOnKey(run, week, code, upper)) return;
    KeepCursorOnEntryRows(week);
  }
}

}  // namespace qel
