#pragma once
// The day display: every entry of one date in a list of ten rows, taken out
// of the store and the undated list while shown, sorted, edited with the
// line editor, and put back whenever the user leaves the date.

#include <array>
#include <cstdint>
#include <string>

#include "calendar/schedule.h"
#include "calendar/schedule_save.h"

namespace qel {

struct CalendarRun;

inline constexpr int kDayListLines = 10;

struct DayList {
  std::array<std::string, kDayListLines + 1> lines;  // 1-10; line i on row 2i + 2
  int16_t count = 0;
  int16_t taken_from_store = 0;  // lines that came out of the date's five slots
  bool out = false;              // the lines are out of the store and the undated list
  ScheduleDate shown;            // the date shown
  int16_t cursor_row = 4;        // 4, 6, ..., 22
};

// D: the day display of the schedule's selected date (outside the span a
// blank day that takes no edits). Returns with the selected date set to the
// last date shown; the store and the undated list are whole again.
void ShowDayDisplay(CalendarRun& run);

// Writes QELCLDR.SKD as it stands (WriteSchedule), the day display's lines
// put back around the write when they are out. What the end of the program
// and SIGHUP or SIGTERM save.
ScheduleSave WriteWholeSchedule(CalendarRun& run, int wait_ms);

}  // namespace qel
