/*
 * Lets the user browse and edit the schedule's undated lines in a window laid over the current
 * display. ShowNotes picks a starting line, opens a window level for the area and hands EditList
 * the list together with callbacks for drawing rows, waiting for a key, editing and help. Changed
 * text goes back through StoreUndated and changes are counted through CountChange, so the
 * schedule's pool total and its count of unsaved changes keep up with the edits.
 */
#include "calendar/notes.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "calendar/calendar_run.h"
#include "calendar/entry_editor.h"
#include "calendar/schedule_dates.h"
#include "screenlib/input/blank_rows.h"
#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/windows/frames.h"
#include "screenlib/windows/help_window.h"
#include "screenlib/input/key_input.h"
#include "screenlib/lists/list_editor.h"
#include "screenlib/windows/window_stack.h"

namespace qel {

namespace {

constexpr int16_t kTop = 10;
constexpr int16_t kBottom = 20;
constexpr Rect kSavedArea{kTop, 1, kBottom + 1, 80};  // the window and the shadow row below it
// Both the highlighted row of kNotesRows and the row the line editor opens on: the two must agree,
// or a line would be edited away from where it is shown.
constexpr int16_t kCurrentRow = 14;
constexpr int16_t kFirstLineRow = 13;
constexpr int16_t kLastLineRow = 19;
constexpr int kLineWidth = 78;
constexpr int16_t kSlot = 0;

constexpr std::array<HelpLine, 4> kHelpLines = {{
    {1, "Press any <KEY> to find a line       <Tab> to edit highlighted line"},
    {2, "<Page> keys step by five          <Insert> to create a blank line"},
    {3, "<Home> for top of file            <Delete> to remove a line"},
    {4, "<End>  for bottom of file         <Ctrl-R> to retrieve deleted line"},
}};
constexpr HelpWindow kHelp = {"[ NOTES HELP WINDOW ]", {3, 4, 8, 76}, 7, kHelpLines};

// The undated list: lines 1 to the count, the line after the last open for
// typing, never past 512.
constexpr ListRules kNotesList = {
    .end = ListEnd::kTypingPlace,
    .first = 1,
    .home = 1,
    .wrap_after = 0,  // the search starts again from the top
    .capacity = kUndatedCapacity,
    .removes_above = 2,
    .first_letter = 32,
    .fold_line_letter = true,
    .down_skips_empty = true,
    .insert_is_change = false,
};
// Text fills columns 2 to 79, between the borders at 1 and 80. Of the seven rows 13 to 19, one
// lies above the highlighted row and five below.
constexpr ListRows kNotesRows = {.top = kFirstLineRow, .bottom = kLastLineRow, .highlighted = kCurrentRow,
                                 .column = 2, .lead = 0, .shown = kLineWidth, .width = kLineWidth};

struct NotesWindow {
  bool help_shown = false;
};

void WriteAt(CalendarRun& run, int row, int column, Color color_entry, std::string_view text) {
  WriteHiddenAt(run.pc, run.screen, row, column, color_entry, text);
}

void DrawWindow(CalendarRun& run) {
  DrawFrame(run.pc, run.screen, "[ UNDATED REMINDERS AND NOTES ]", {kTop, 1, kBottom, 80},
            {BoxDouble, true, Color::kFrames, Color::kWindowText});
  WriteAt(run, 11, 3, Color::kPrompts,
          " <F1> for help, <KEY> or cursor to find, <Tab> to edit, or <Esc> to return: ");
  WriteAt(run, 12, 1, Color::kFrames, "\xCC" + std::string(kLineWidth, '\xCD') + "\xB9");
}

// The level is opened once per ShowNotes call, which closes just one; asking for help again only
// redraws the text, since a second level would be left open at the end.
void DrawHelp(CalendarRun& run, NotesWindow& window) {
  if (!window.help_shown) {
    OpenWindowLevel(run.pc, run.screen, run.windows, kSlot, ShadowedArea(kHelp.frame));
    window.help_shown = true;
  }
  DrawHelpWindow(run.pc, run.screen, run.timing, kHelp);
}

int StartingLine(const Schedule& schedule, const ScheduleDate& date) {
  if (date.day <= 0) return 1;
  const std::string key = FormatDate(date.day, date.month, date.year, kDatePrefix);
  for (int line = 2; line <= schedule.UndatedCount; ++line) {
    if (schedule.UndatedList[static_cast<size_t>(line)].compare(0, key.size(), key) == 0) return line;
  }
  return 1;
}

// A status other than 0 leaves the list as it was. The frame and prompts are drawn again either
// way; the list rows are left to the draw callback.
void EditCurrentLine(CalendarRun& run, LineList& list) {
  WriteEditFooter(run);
  // The editor's footer goes where the footer left the cursor.
  EditedLine edited = EditLine(run.editor, list.lines[static_cast<size_t>(list.current)],
                               {.row = kCurrentRow, .column = 2, .length = kLineWidth});
  if (edited.status == 0) AcceptEdit(list, std::move(edited.text));
  DrawWindow(run);
}

}  // namespace

void ShowNotes(CalendarRun& run, const ScheduleDate& date) {
  Schedule& schedule = run.schedule;
  NotesWindow window;
  LineList list = {
      .lines = schedule.UndatedList,
      .end = schedule.UndatedCount,
      .current = StartingLine(schedule, date),
      .removed = run.notes.DeletedLine,
      .store = [&schedule](int line, std::string text) { StoreUndated(schedule, line, std::move(text)); },
      .count_change = [&schedule] { CountChange(schedule); },
  };
  OpenWindowLevel(run.pc, run.screen, run.windows, kSlot, kSavedArea);
  DrawWindow(run);
  const ListScreen screen = {
      .draw =
          [&run, &list] {
            DrawListRows(run.pc, run.screen, list, kNotesRows);
            // The key is echoed on the blanked row, not over the window.
            ClearRowsHome(run.pc, run.screen, 80, 25, 25, Color::kPlain);
          },
      .wait =
          [&run] {
            KeyEvent key;
            WaitKeyInSet(run.pc, run.screen, key);
            return key;
          },
      .edit = [&run, &list] { EditCurrentLine(run, list); },
      .help = [&run, &window] { DrawHelp(run, window); },
  };
  EditList(list, kNotesList, screen);
  // Help's level was opened after the window's in the same slot, so it goes first, and only if it
  // was opened.
  if (window.help_shown) CloseWindowLevel(run.pc, run.screen, run.windows, kSlot, ShadowedArea(kHelp.frame));
  CloseWindowLevel(run.pc, run.screen, run.windows, kSlot, kSavedArea);
}

}  // namespace qel
