#pragma once
// The month display: six month boxes in two bands of three with the banner
// above, row 14 between the bands for reminders and messages, and the
// footer on row 25. Drawn whole on the draw page and shown in one step.

#include <array>
#include <cstdint>

#include "calendar/schedule.h"
#include "platform/machine/pc.h"
#include "screenlib/input/key_input.h"
#include "screenlib/screen/screen_pages.h"
#include "screenlib/screen/screen_values.h"
#include "screenlib/windows/frames.h"
#include "screenlib/windows/window_state.h"

namespace qel {

inline constexpr int16_t kReminderRow = 14;
inline constexpr int16_t kFooterRow = 25;

// Week rows 7-12 and 18-23; day columns 4, 7, ..., 22; 32, ..., 50; 60, ..., 78.
inline constexpr int16_t kFirstCursorRow = 7;
inline constexpr int16_t kLastCursorRow = 23;
inline constexpr int16_t kFirstCursorColumn = 4;
inline constexpr int16_t kLastCursorColumn = 78;

struct CellDate {
  int16_t month = 0;
  int16_t day = 0;  // 0: no date
  int16_t year = 0;
};

struct MonthDisplay {
  int16_t ViewMonth = 1;  // the first (upper-left) box
  int16_t ViewYear = 0;
  int16_t CursorRow = kFirstCursorRow;
  int16_t CursorColumn = 32;
  // The date whose day number ends in each cell, rows 0-23 and columns
  // 0-80; rebuilt by every drawing.
  std::array<std::array<CellDate, 81>, 24> CellMap{};
  bool PlaceOnToday = false;  // the next drawing puts the cursor on today
  KeyEvent key;
};

// The view start held so that all six months lie in the span.
void LimitViewStart(const Schedule& schedule, MonthDisplay& view);

// The view start one month before the given month.
void ViewFromMonthBefore(const Schedule& schedule, MonthDisplay& view, int16_t month, int16_t year);

// Moves the view start by months (negative back).
void StepViewStart(const Schedule& schedule, MonthDisplay& view, int months);

// The cursor's cell in the cell map; day 0 when it holds no date.
CellDate CursorDate(const MonthDisplay& view);

// The banner across rows 1-3 (kind 0) or, with the frame below it down to
// row 5 (kind 3), as the calendar starts.
void DrawCalendarBanner(Pc& pc, ScreenState& state, WindowState& windows, BannerKind kind);

// Draws the whole display on the draw page and shows it; with the
// place-on-today flag the cursor goes to today's cell.
void DrawMonthDisplay(Pc& pc, ScreenState& state, WindowState& windows, const CalendarPages& pages,
                      const Schedule& schedule, MonthDisplay& view);

// The cursor on the given date when the middle box of the upper band shows
// it; otherwise it keeps its place.
void PutCursorInMiddleBox(MonthDisplay& view, const CellDate& date);

}  // namespace qel
