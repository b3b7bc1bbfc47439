#pragma once
// One run of the calendar: the virtual PC it runs on, the screen library's
// shared values, the schedule and the month display's state, made by `main`
// (or a test) and passed by reference. Starting again makes a new one.

#include <string>

#include "calendar/day_list.h"
#include "calendar/month_alerts.h"
#include "calendar/month_display.h"
#include "calendar/notes.h"
#include "calendar/schedule.h"
#include "platform/dos/file_lock.h"
#include "platform/machine/pc.h"
#include "screenlib/dates/timing.h"
#include "screenlib/line_editor/line_editor.h"
#include "screenlib/screen/screen_pages.h"
#include "screenlib/screen/screen_values.h"
#include "screenlib/windows/window_state.h"

namespace qel {

struct CalendarRun {
  explicit CalendarRun(Pc& pc_in) : pc(pc_in) {}
  CalendarRun(const CalendarRun&) = delete;
  CalendarRun& operator=(const CalendarRun&) = delete;

  Pc& pc;
  ScreenState screen;
  TimingState timing;
  WindowState windows;
  CalendarPages pages;
  Schedule schedule;
  std::string pending_message;  // flashed by the next view on its message row, then emptied
  ScheduleDate selected_date;   // the views' date: the one D or W opens, the last one a view showed
  OpenMark schedule_open;  // QELCLDR.SKD is open here: another calendar starting on it is told
  MonthDisplay month;
  NotesState notes;
  DayList day;
  MonthAlerts month_alerts;
  LineEditor editor{pc, screen, windows, timing, EditorCopy::kCalendar};
};

}  // namespace qel
