#include "calendar/notes.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "calendar/calendar_run.h"
#include "calendar/entry_editor.h"
#include "calendar/schedule_dates.h"
#include "screenlib/input/blank_rows.h"
#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/windows/frames.h"
#include "screenlib/windows/help_window.h"
#include "screenlib/input/key_input.h"
#include "common/text_case.h"
#include "screenlib/windows/window_stack.h"

namespace qel {

namespace {

constexpr int16_t kTop = 10;
constexpr int16_t kBottom = 20;
constexpr int16_t kSavedBottom = 21;
constexpr int16_t kCurrentRow = 14;
constexpr int16_t kFirstLineRow = 13;
constexpr int16_t kLastLineRow = 19;
constexpr int kLineWidth = 78;
constexpr int kPageLines = 5;
constexpr int16_t kSlot = 0;

constexpr std::array<HelpLine, 4> kHelpLines = {{
    {1, "Press any <KEY> to find a line       <Tab> to edit highlighted line"},
    {2, "<Page> keys step by five          <Insert> to create a blank line"},
    {3, "<Home> for top of file            <Delete> to remove a line"},
    {4, "<End>  for bottom of file         <Ctrl-R> to retrieve deleted line"},
}};
constexpr HelpWindow kHelp = {"[ NOTES HELP WINDOW ]", {3, 4, 8, 76}, 7, kHelpLines};

struct NotesWindow {
  int current = 1;  // 1 to count + 1, never past 512
  bool help_shown = false;
};

void WriteAt(CalendarRun& run, int row, int column, double color_entry, std::string_view text) {
  WriteHiddenAt(run.pc, run.screen, row, column, color_entry, text);
}

void DrawWindow(CalendarRun& run) {
  std::string box(BoxDouble);
  int16_t top = kTop;
  int16_t left = 1;
  int16_t bottom = kBottom;
  int16_t right = 80;
  DrawFrame(run.pc, run.screen, "[ UNDATED REMINDERS AND NOTES ]", box, top, left, bottom, right, 1, kColorFrames,
            kColorWindowText);
  WriteAt(run, 11, 3, kColorPrompts,
          " <F1> for help, <KEY> or cursor to find, <Tab> to edit, or <Esc> to return: ");
  WriteAt(run, 12, 1, kColorFrames, "\xCC" + std::string(kLineWidth, '\xCD') + "\xB9");
}

void DrawLines(CalendarRun& run, const NotesWindow& window) {
  const Schedule& schedule = run.schedule;
  for (int row = kFirstLineRow; row <= kLastLineRow; ++row) {
    const int line = window.current + row - kCurrentRow;
    std::string text;
    if (line >= 1 && line <= kUndatedCapacity) text = schedule.UndatedList[static_cast<size_t>(line)].substr(0, kLineWidth);
    text.resize(kLineWidth, ' ');
    WriteAt(run, row, 2, row == kCurrentRow ? kColorHighlight : kColorPrompts, text);
  }
}

void DrawHelp(CalendarRun& run, NotesWindow& window) {
  if (!window.help_shown) {
    const Rect area = ShadowedArea(kHelp.frame);
    OpenWindowLevel(run.pc, run.screen, run.windows, kSlot, area.top, area.left, area.bottom, area.right);
    window.help_shown = true;
  }
  DrawHelpWindow(run.pc, run.screen, run.timing, kHelp);
}

std::string& Line(Schedule& schedule, int line) { return schedule.UndatedList[static_cast<size_t>(line)]; }

int StartingLine(const Schedule& schedule, const ScheduleDate& date) {
  if (date.day <= 0) return 1;
  const std::string key = FormatDate(date.day, date.month, date.year, kDatePrefix);
  for (int line = 2; line <= schedule.UndatedCount; ++line) {
    if (schedule.UndatedList[static_cast<size_t>(line)].compare(0, key.size(), key) == 0) return line;
  }
  return 1;
}

// Lines current to count move one place down; the current place is left
// holding text. Pre: count below 512, so line count + 1 is the empty line
// after the list.
void OpenPlace(Schedule& schedule, int current, std::string text) {
  auto first = schedule.UndatedList.begin() + current;
  auto last = schedule.UndatedList.begin() + schedule.UndatedCount + 2;
  std::rotate(first, last - 1, last);  // the empty line after the list comes to the front
  ++schedule.UndatedCount;
  StoreUndated(schedule, current, std::move(text));
}

// Pre: current within the list.
void RemoveLine(Schedule& schedule, int current) {
  StoreUndated(schedule, current, "");
  auto first = schedule.UndatedList.begin() + current;
  auto last = schedule.UndatedList.begin() + schedule.UndatedCount + 1;
  std::rotate(first, first + 1, last);
  --schedule.UndatedCount;
}

void FindByLetter(const Schedule& schedule, NotesWindow& window, char key) {
  if (window.current >= schedule.UndatedCount) window.current = 0;
  for (int line = window.current + 1; line <= schedule.UndatedCount; ++line) {
    const std::string& text = schedule.UndatedList[static_cast<size_t>(line)];
    if (!text.empty() && UpperCase(text.substr(0, 1))[0] == key) {
      window.current = line;
      return;
    }
  }
  window.current = schedule.UndatedCount;
}

// A line typed after the end joins the list; empty last lines leave it.
void KeepTidy(Schedule& schedule, NotesWindow& window) {
  while (schedule.UndatedCount < kUndatedCapacity && !Line(schedule, schedule.UndatedCount + 1).empty()) {
    ++schedule.UndatedCount;
  }
  while (schedule.UndatedCount > 1 && Line(schedule, schedule.UndatedCount).empty()) --schedule.UndatedCount;
  window.current = std::clamp(window.current, 1, std::min<int>(schedule.UndatedCount + 1, kUndatedCapacity));
}

void EditCurrentLine(CalendarRun& run, NotesWindow& window) {
  Schedule& schedule = run.schedule;
  WriteEditFooter(run);
  std::string text = Line(schedule, window.current);
  int16_t field_length = kLineWidth;
  int16_t status = 0;
  int16_t cursor_position = 1;
  // The editor's footer goes where the footer left the cursor.
  EditLine(run.editor, 80, text, field_length, status, kCurrentRow, 2, cursor_position, kColorBlock);
  if (status == 0 && text != Line(schedule, window.current)) {
    CountChange(schedule);
    StoreUndated(schedule, window.current, text);
  }
  DrawWindow(run);
}

// False when the window closes.
bool ActOnKey(CalendarRun& run, NotesWindow& window, const KeyEvent& key) {
  Schedule& schedule = run.schedule;
  switch (key.code) {
    case kKeyUp:
      --window.current;
      break;
    case kKeyDown:
      ++window.current;
      while (window.current < schedule.UndatedCount && Line(schedule, window.current).empty()) ++window.current;
      break;
    case kKeyPageUp:
      window.current -= kPageLines;
      break;
    case kKeyPageDown:
      window.current += kPageLines;
      break;
    case kKeyHome:
      window.current = 1;
      break;
    case kKeyEnd:
      window.current = schedule.UndatedCount;
      break;
    case kKeyInsert:
      if (schedule.UndatedCount < kUndatedCapacity) OpenPlace(schedule, window.current, "");
      break;
    case kKeyDelete:
      run.notes.DeletedLine = Line(schedule, window.current);
      if (schedule.UndatedCount > 2 && window.current <= schedule.UndatedCount) {
        RemoveLine(schedule, window.current);
        CountChange(schedule);
      }
      break;
    case kKeyCtrlR:
      if (schedule.UndatedCount < kUndatedCapacity) {
        OpenPlace(schedule, window.current, run.notes.DeletedLine);
        CountChange(schedule);
      }
      break;
    case kKeyTab:
      EditCurrentLine(run, window);
      break;
    case kKeyF1:
      DrawHelp(run, window);
      break;
    case kKeyEsc:
      return false;
    default:
      if (key.code >= 32 && key.code <= 126) FindByLetter(schedule, window, static_cast<char>(key.upper));
      break;
  }
  return true;
}

}  // namespace

void ShowNotes(CalendarRun& run, const ScheduleDate& date) {
  NotesWindow window;
  window.current = StartingLine(run.schedule, date);
  OpenWindowLevel(run.pc, run.screen, run.windows, kSlot, kTop, 1, kSavedBottom, 80);
  DrawWindow(run);
  for (;;) {
    KeepTidy(run.schedule, window);
    DrawLines(run, window);
    // The key is echoed on the blanked row, not over the window.
    ClearRowsHome(run.pc, run.screen, 80, 25, 25, kColorPlain);
    KeyEvent key;
    WaitKeyInSet(run.pc, run.screen, key);
    if (!ActOnKey(run, window, key)) break;
  }
  if (window.help_shown) CloseWindowLevel(run.pc, run.screen, run.windows, kSlot, kHelp.frame.top, kHelp.frame.left);
  CloseWindowLevel(run.pc, run.screen, run.windows, kSlot, kTop, 1);
}

}  // namespace qel
