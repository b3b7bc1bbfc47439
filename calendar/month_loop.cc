/*
 * Runs the calendar from its start screen to its closing question. StartCalendar settles the span,
 * builds and loads the store and draws the first view; RunCalendar then repeats MonthLoopPass
 * until a step other than kMonthLoop comes back. A pass shows the pending message, waits for a key
 * or click, turns a click into a key code where it can, acts on it and brings view and cursor back
 * within their limits. Actions report through run.pending_message, which the next pass shows.
 */
#include "calendar/month_loop.h"

#include <algorithm>
#include <array>
#include <string>

#include "calendar/calendar_sync.h"
#include "calendar/day_display.h"
#include "calendar/month_help.h"
#include "calendar/notes.h"
#include "calendar/pending_message.h"
#include "calendar/reminder_line.h"
#include "calendar/schedule_file.h"
#include "calendar/schedule_save.h"
#include "calendar/view_parts.h"
#include "calendar/week_display.h"
#include "screenlib/input/blank_rows.h"
#include "screenlib/input/key_input.h"
#include "screenlib/input/key_wait.h"
#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/color/display.h"
#include "screenlib/input/mmouse.h"
#include "screenlib/color/output_color.h"
#include "screenlib/input/prompts.h"
#include "screenlib/screen/screen_setup.h"
#include "screenlib/sound/sounds.h"
#include "screenlib/input/text_cursor.h"

namespace qel {

namespace {

constexpr int16_t kClockRow = 2;
constexpr int16_t kClockColumn = 68;
// The last week row of the upper band and the first of the lower; cursor moves jump between them,
// over row 14 with its messages.
constexpr int16_t kUpperBandLastRow = 12;
constexpr int16_t kLowerBandFirstRow = 18;
constexpr int16_t kSpanQuestionRow = 23;
constexpr int16_t kSpanQuestionColumn = 5;
constexpr int16_t kHomeHookRow = 4;
constexpr int16_t kHomeHookColumn = 29;

constexpr std::string_view kFooter =
    "[ <F1> for Help.  Locate date and use <D>ate, <W>eek, <R>eminder, or <N>otes:  ]";
constexpr std::string_view kNotUsableDate = " < Not usable date! > ";

// A click on one of these places works as its key.
constexpr std::array<ClickPlace, 11> kClickPlaces = {{
    {4, 1, 1, kKeyPageUp},
    {4, 29, 29, kKeyHome},
    {15, 1, 1, kKeyCtrlPageUp},
    {15, 80, 80, kKeyCtrlPageDown},
    {24, 80, 80, kKeyPageDown},
    {25, 4, 5, kKeyF1},  // the F, 1 and H of the footer
    {25, 12, 12, kKeyF1},
    {25, 40, 40, 'D'},  // the D, W, R and N of the footer
    {25, 48, 48, 'W'},
    {25, 56, 56, 'R'},
    {25, 71, 71, 'N'},
}};
constexpr int16_t kPagingHintFirstColumn = 79;  // row 25, columns 79 and 80

bool InGap(int16_t column, int16_t first, int16_t last) { return column >= first && column <= last; }

// The gaps between the boxes are never a cursor place.
int16_t OutOfGaps(int16_t column, bool leftwards) {
  // The side left decides where the cursor lands: from 22 a step right reaches 25 and becomes 32,
  // while from 32 a step left reaches 29 and becomes 22.
  if (InGap(column, 23, 31)) return leftwards ? 22 : 32;
  if (InGap(column, 51, 59)) return leftwards ? 50 : 60;
  return column;
}

// Holds only the outer edges; the gaps between boxes are left to OutOfGaps.
void KeepCursorOnCells(MonthDisplay& view) {
  view.CursorRow = std::clamp(view.CursorRow, kFirstCursorRow, kLastCursorRow);
  view.CursorColumn = std::clamp(view.CursorColumn, kFirstCursorColumn, kLastCursorColumn);
}

void Redraw(CalendarRun& run) {
  DrawMonthDisplay(run.pc, run.screen, run.windows, run.pages, run.schedule, run.month);
}

void ShowCursor(CalendarRun& run) { ShowTypingCursorAt(run.pc, run.month.CursorRow, run.month.CursorColumn); }

// The clicked text cell, kept on the date cells, as the cursor's place.
void MoveCursorToClick(MonthDisplay& view, int row, int column) {
  row = std::clamp(row, static_cast<int>(kFirstCursorRow), static_cast<int>(kLastCursorRow));
  column = std::clamp(column, static_cast<int>(kFirstCursorColumn), static_cast<int>(kLastCursorColumn));
  // Rows between the bands count as the first week of the lower band.
  if (row >= 13 && row <= 17) row = kLowerBandFirstRow;
  column = OutOfGaps(static_cast<int16_t>(column), false);
  // Each box has its own column grid, so each rounds to the last digit of a day in its own way: 6
  // and 8 become 7, 34 becomes 35, 61 becomes 60. The gaps must be resolved before this, since the
  // boundaries tested here lie inside them.
  if (column < 25) {
    column = 3 * (column / 3) + 1;
  } else if (column <= 54) {
    column = 3 * ((column - 1) / 3) + 2;
  } else {
    column = 3 * ((column + 1) / 3);
  }
  view.CursorRow = static_cast<int16_t>(row);
  view.CursorColumn = static_cast<int16_t>(column);
}

// A left click: the key of the place clicked, or kNoAction after moving the
// cursor there.
int16_t ClickAction(CalendarRun& run) {
  const TextCell cell = ClickedCell(run);
  if (const int16_t code = KeyOfPlace(kClickPlaces, cell); code != kNoAction) {
    Clicks(run.pc, run.screen.SoundSetting, 1);
    return code;
  }
  const auto [row, column] = cell;
  // The row's last two columns are no click place; a click there earns a hint and leaves the
  // cursor alone.
  if (row == kFooterRow && column >= kPagingHintFirstColumn) {
    run.pending_message = " < Use \xB0 for paging > ";
    return kNoAction;
  }
  MoveCursorToClick(run.month, row, column);
  return kNoAction;
}

// Polls until a key or a left click; the clock is kept on the banner.
void WaitForMonthKey(CalendarRun& run) {
  KeyWait wait;
  wait.read = KeyRead::kLast;
  wait.pointer = true;
  wait.clock = ClockRefresh::kEachSecond;
  wait.clock_row = kClockRow;
  wait.clock_column = kClockColumn;
  // Runs after each poll. A right click is wiped first, so it counts as no key and the alerts
  // still get their turn.
  wait.after_poll = [&run](KeyEvent& key) {
    if (IsRightClick(key)) key.code = 0;  // the right button means nothing here
    if (key.code == 0) MonthWaitingWork(run);
  };
  WaitKey(run.pc, run.screen, run.timing, wait, run.month.key);
}

// Back from the day or week display: the display starts the month before
// the selected date and the cursor finds the date in the middle box.
void ReturnToSelectedDate(CalendarRun& run) {
  // Read after the day or week display has returned, so the cursor follows whatever date that
  // display left selected.
  const ScheduleDate& date = run.selected_date;
  ViewFromMonthBefore(run.schedule, run.month, date.month, date.year);
  // The search for the date reads the cell map, so the new view has to be drawn first.
  Redraw(run);
  PutCursorInMiddleBox(run.month, {date.month, date.day, date.year});
}

// D and W on a date.
void OpenDateView(CalendarRun& run, void (*view)(CalendarRun&)) {
  const CellDate date = CursorDate(run.month);
  // Blank cells carry day 0 and never reach a day or week display.
  if (date.day <= 0 || date.month <= 0) {
    run.pending_message = std::string(kNotUsableDate);
    return;
  }
  run.selected_date = {date.year, date.month, date.day, 1};
  view(run);
  ReturnToSelectedDate(run);
}

void MoveVertically(MonthDisplay& view, int by) {
  if (by < 0) {
    // Up from row 18 goes to 12 and down from 12 to 18. Past the outer rows the result is out of
    // range until KeepCursorOnCells corrects it at the end of the pass.
    view.CursorRow = view.CursorRow == kLowerBandFirstRow ? kUpperBandLastRow : static_cast<int16_t>(view.CursorRow - 1);
  } else {
    view.CursorRow = view.CursorRow == kUpperBandLastRow ? kLowerBandFirstRow : static_cast<int16_t>(view.CursorRow + 1);
  }
}

void MoveAcross(MonthDisplay& view, int by) {
  // One day is three columns wide. Left from column 4 gives 1, which the clamp at the end of the
  // pass turns back into 4.
  view.CursorColumn = OutOfGaps(static_cast<int16_t>(view.CursorColumn + by), by < 0);
}

// Acts on a key; letters count in either case.
CalendarStep ActOnKey(CalendarRun& run, int16_t code, int16_t upper) {
  MonthDisplay& view = run.month;
  Schedule& schedule = run.schedule;
  switch (code) {
    case kKeyUp:
      MoveVertically(view, -1);
      return CalendarStep::kMonthLoop;
    case kKeyDown:
      MoveVertically(view, 1);
      return CalendarStep::kMonthLoop;
    case kKeyLeft:
      MoveAcross(view, -3);
      return CalendarStep::kMonthLoop;
    case kKeyRight:
      MoveAcross(view, 3);
      return CalendarStep::kMonthLoop;
    case kKeyPageUp:
    case kKeyPageDown:
      // A step past the span is not refused but held at its first or last possible view.
      StepViewStart(schedule, view, code == kKeyPageUp ? -1 : 1);
      Redraw(run);
      return CalendarStep::kMonthLoop;
    case kKeyCtrlPageUp:
    case kKeyCtrlPageDown:
      StepViewStart(schedule, view, code == kKeyCtrlPageUp ? -12 : 12);
      Redraw(run);
      return CalendarStep::kMonthLoop;
    case kKeyHome:
      ViewFromMonthBefore(schedule, view, schedule.CurrentMonth, schedule.CurrentYear);
      // Has to be set before the drawing, which is what moves the cursor to today.
      view.PlaceOnToday = true;
      Redraw(run);
      return CalendarStep::kMonthLoop;
    case kKeyTab:
      EditCursorReminder(run);
      return CalendarStep::kMonthLoop;
    case kKeyShiftTab: {
      std::string file_name;
      if (const int err = ConfigureColors(run.pc, run.screen, run.windows, ColorMode::kColorScreen, file_name,
                                          run.screen.VideoType);
          err != kDosOk) {
        run.pending_message = SaveFailure(file_name, err);
      }
      // The pages follow the type the colour screen leaves.
      PagesForVideoType(run.screen, run.pages);
      Redraw(run);
      return CalendarStep::kMonthLoop;
    }
    case kKeyF1:
      ShowMonthHelp(run);
      return CalendarStep::kMonthLoop;
    case kKeyEsc:
      return EndOfProgram(run);
    default:
      break;
  }
  // Extended keys not handled above stop here, so that their upper value is not taken for a
  // letter.
  if (code >= kExtendedKeyBase) return CalendarStep::kMonthLoop;
  switch (upper) {
    case 'D':
      OpenDateView(run, ShowDayDisplay);
      break;
    case 'W':
      OpenDateView(run, ShowWeekDisplay);
      break;
    case 'R':
      EditCursorReminder(run);
      break;
    case 'N': {
      // No date is required here, unlike for D and W: on a blank cell ShowNotes gets zeros for
      // year, month and day.
      const CellDate date = CursorDate(run.month);
      ShowNotes(run, {date.year, date.month, date.day, 1});
      break;
    }
    case 'S':
      // Another program's changes taken in, or the sync's, show at once.
      if (schedule.DirtyCount != 0 && SaveAndSync(run)) {
        Redraw(run);
      }
      break;
    case '\\':
      Redraw(run);
      break;
    default:
      break;
  }
  return CalendarStep::kMonthLoop;
}

// Written again on every pass, since other prompts, such as the closing question, use the same
// row.
void WriteFooter(CalendarRun& run) {
  SelectColor(run.pc, run.screen, Color::kPrompts);
  HideCursorAt(run.pc, kFooterRow, 1);
  run.pc.video.Write(kFooter);
}

// The span question: 2, 3 or 4, Enter for this year and next; Esc is 27.
int AskSpan(CalendarRun& run) {
  constexpr std::string_view kQuestion = " Do you want <2>, <3>, or <4> year span:   ";
  SelectColor(run.pc, run.screen, Color::kPrompts);
  HideCursorAt(run.pc, kSpanQuestionRow, kSpanQuestionColumn);
  run.pc.video.Write(kQuestion);
  // The text ends in three blanks; the cursor goes on the middle one, a space away from the colon.
  ShowTypingCursorAt(run.pc, kSpanQuestionRow, kSpanQuestionColumn + static_cast<int>(kQuestion.size()) - 2);
  KeyEvent key;
  key.text = "234";
  WaitKeyInSet(run.pc, run.screen, key);
  // 27 cannot be mistaken for a span, because those are single digits.
  if (key.code == kKeyEsc) return kKeyEsc;
  return key.code == kKeyEnter ? 0 : key.upper - '0';
}

int SpanFromCommandLine(std::string_view command_line) {
  // Only the first character counts, so "35" gives 3. A 0 means no answer yet and leads to the
  // question, also when the 0 was typed.
  if (command_line.empty() || command_line[0] < '0' || command_line[0] > '9') return 0;
  return command_line[0] - '0';
}

void DrawStartBanner(CalendarRun& run) {
  run.windows.ScreenLines[0] = "QelCalendar";
  DrawCalendarBanner(run.pc, run.screen, run.windows, BannerKind::kWithTemplateRows);
  SelectColor(run.pc, run.screen, Color::kMenu);
  HideCursorAt(run.pc, 4, 5);
  run.pc.video.Write("Version 2.5");
}

void BuildStore(CalendarRun& run, int span_answer) {
  SelectColor(run.pc, run.screen, Color::kPrompts);
  HideCursorAt(run.pc, kSpanQuestionRow, 1);
  run.pc.video.Write(" Please wait!   Building Far Memory Storage!  ");
  // Puts the message on the screen before the store is built, not after the wait it announces.
  run.pc.PresentNow();
  const LocalTime today = run.pc.clock.Now();
  Schedule& schedule = run.schedule;
  schedule.CurrentMonth = static_cast<int16_t>(today.month);
  // CreateStore is passed the date but not the span, which it can find only in schedule, so the
  // span is set first.
  SetSpan(schedule, span_answer);
  CreateStore(schedule, static_cast<int16_t>(today.year), static_cast<int16_t>(today.month),
              static_cast<int16_t>(today.day));
}

}  // namespace

CalendarStep StartCalendar(CalendarRun& run, std::string_view command_line) {
  StartCalendarScreen(run.pc, run.screen, run.pages);
  run.screen.SoundSetting = 2.0;
  DrawStartBanner(run);
  int span_answer = SpanFromCommandLine(command_line);
  if (span_answer == 0) span_answer = AskSpan(run);
  // Nothing is loaded yet, so the closing question ends or starts again.
  if (span_answer == kKeyEsc) return EndOfProgram(run);
  BuildStore(run, span_answer);
  Schedule& schedule = run.schedule;
  ViewFromMonthBefore(schedule, run.month, schedule.CurrentMonth, schedule.CurrentYear);
  // Runs before the schedule is read, so that the load takes in what the sync wrote. Its failure
  // text is held back until the display has been drawn.
  std::string sync_failure = SyncBeforeLoad(run);
  // Marked open before the read, whose lock then uses the same lock file:
  // one left by a calendar that was killed is neither removed nor made anew.
  bool open_elsewhere = false;
  const bool marked = run.pc.dos.MarkOpen(kScheduleFileName, run.schedule_open, open_elsewhere) == kDosOk;
  run.pending_message = LoadSchedule(run.pc, run.screen, schedule);
  // Loading is no change by the user; a count left over from it would make S and the closing
  // question save an untouched schedule.
  schedule.DirtyCount = 0;
  // Takes the place of any message from the load, and appears only when the marking itself
  // succeeded.
  if (marked && open_elsewhere) {
    run.pending_message = "< QELCLDR.SKD is open elsewhere too!  Saves keep the changes of both. >";
  }
  run.month.PlaceOnToday = true;
  Redraw(run);
  ShowSyncFailure(run, std::move(sync_failure));
  ShowCursorReminder(run);
  ShowCursor(run);
  PointAt(run, kHomeHookRow, kHomeHookColumn);
  return CalendarStep::kMonthLoop;
}

CalendarStep RunCalendar(CalendarRun& run, std::string_view command_line) {
  CalendarStep step = StartCalendar(run, command_line);
  while (step == CalendarStep::kMonthLoop) step = MonthLoopPass(run);
  // Either kEnd or kRestart; starting again is left to the caller.
  return step;
}

CalendarStep MonthLoopPass(CalendarRun& run) {
  ShowPendingMessage(run, kReminderRow);
  WriteFooter(run);
  ShowCursor(run);
  WaitForMonthKey(run);
  const KeyEvent key = run.month.key;
  int16_t code = key.code;
  int16_t upper = key.upper;
  if (IsLeftClick(key)) {
    code = ClickAction(run);
    // Letters are looked up by upper, so a click on the footer's D must set both values to act
    // like the key.
    upper = code;
  }
  const CalendarStep step = code == kNoAction ? CalendarStep::kMonthLoop : ActOnKey(run, code, upper);
  // Set after every key or click, even a plain cursor move, so the alerts read the store again at
  // their next turn.
  run.month_alerts.schedule_touched = true;
  if (step != CalendarStep::kMonthLoop) return step;
  // The actions move the cursor without checking its limits; they are applied here, before the
  // reminder of its date is looked up.
  LimitViewStart(run.schedule, run.month);
  KeepCursorOnCells(run.month);
  ShowCursorReminder(run);
  return step;
}

CalendarStep EndOfProgram(CalendarRun& run) {
  Pc& pc = run.pc;
  // The server gets what was saved before the program ends; the month
  // display shows what the sync brought should the user stay.
  if (run.schedule.DirtyCount != 0 && SaveAndSync(run)) Redraw(run);
  std::string prompt = "Are you finished with QelCalendar";
  SelectionPrompt(pc, run.screen, 80, kFooterRow, prompt, Color::kPrompts);
  std::string answer;
  int16_t upper = 0;
  int16_t code = 0;
  AskYesNo(pc, run.screen, answer, upper, code);
  // Only N stays in the calendar; any other answer ends it.
  if (answer != "N") {
    // Leaves the drawing pages for page 0 first, so that the clearing applies to the page left on
    // show.
    pc.video.SetPages(0, 0);
    SetTextColors(pc, 7, 0);
    pc.video.Clear();
    return CalendarStep::kEnd;
  }
  // An UndatedCount of 0 marks that no schedule is loaded, as after Esc at the span question.
  // There is then no month display to go back to, and the calendar starts over.
  return run.schedule.UndatedCount == 0 ? CalendarStep::kRestart : CalendarStep::kMonthLoop;
}

}  // namespace qel
