/*
 * Draws six month boxes and records in the cell map which date stands under each cursor place. The
 * view start, a month and a year, decides what is shown: the stepping functions change it and hold
 * it within the schedule's span, and DrawMonthDisplay then walks six months on from it. The cell
 * map is what CursorDate and PutCursorInMiddleBox read, so both answer for the last drawing, not
 * for a view start changed since.
 */
#include "calendar/month_display.h"

#include <string>
#include <string_view>

#include "calendar/schedule_dates.h"
#include "screenlib/input/blank_rows.h"
#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/dates/dates.h"
#include "screenlib/windows/frames.h"
#include "screenlib/input/text_cursor.h"

namespace qel {

namespace {

constexpr int kBoxWidth = 24;
constexpr std::array<int16_t, 2> kBandTops = {4, 15};
constexpr std::array<int16_t, 3> kBoxColumns = {1, 29, 57};
constexpr int kWeekRows = 6;
// Counted from the box's top row: bands at 4 and 15 put their first weeks on rows 7 and 18, which
// the cursor row limits rely on.
constexpr int kFirstWeekBoxRow = 3;
constexpr int kLastViewMonth = 7;  // July of the last year shows its last six months
constexpr int16_t kMiddleBoxFirstColumn = 32;
constexpr int16_t kMiddleBoxLastColumn = 50;
constexpr uint8_t kBlack = 0;
constexpr std::string_view kMouseHook = "\xB0";

struct HookPlace {
  int16_t row;
  int16_t column;
};
// These places must agree with the click table in month_loop.cc, or a hook would be drawn where a
// click does something else.
constexpr std::array<HookPlace, 5> kHookPlaces = {{{4, 1}, {4, 29}, {15, 1}, {15, 80}, {24, 80}}};

// The box rows in CP437; row 1 is filled with the month's name and year.
constexpr std::string_view kBoxTop = " \xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB ";
constexpr std::string_view kBoxWeekdays = " \xC7S\xC4\xC2M\xC4\xC2T\xC4\xC2W\xC4\xC2T\xC4\xC2" "F\xC4\xC2S\xC4\xB6 ";
constexpr std::string_view kBoxWeek = " \xBA  \xB3  \xB3  \xB3  \xB3  \xB3  \xB3  \xBA ";
constexpr std::string_view kBoxBottom = " \xC8\xCD\xCD\xCF\xCD\xCD\xCF\xCD\xCD\xCF\xCD\xCD\xCF\xCD\xCD\xCF\xCD\xCD\xCF\xCD\xCD\xBC ";
// A row of another width would leave the box borders out of line or run into the next box.
static_assert(kBoxTop.size() == kBoxWidth && kBoxWeekdays.size() == kBoxWidth && kBoxWeek.size() == kBoxWidth &&
              kBoxBottom.size() == kBoxWidth);

void WriteAt(Pc& pc, int row, int column, std::string_view text) {
  HideCursorAt(pc, row, column);
  pc.video.Write(text);
}

// " ║ " + the name in 12 columns + "  " + the year in 4 + " ║ ".
std::string TitleRow(const std::string& name, int16_t year) {
  // Cut, then padded, so the row keeps its 24 columns whatever the name's length.
  std::string field = name.substr(0, 12);
  field.resize(12, ' ');
  std::string year_field = std::to_string(year).substr(0, 4);
  year_field.resize(4, ' ');
  return " \xBA " + field + "  " + year_field + " \xBA ";
}

// Sunday is 1.
int FirstDayColumn(int16_t month, int16_t year) { return (WeekdayOf({year, month, 1}) + 1) % 7 + 1; }

bool HasReminder(const Schedule& schedule, int16_t year, int16_t month, int16_t day) {
  // The span test comes first, so SlotText is asked only about years the store covers. Text in
  // slot 1 alone decides.
  return InSpan(schedule, year) && !SlotText(schedule, year, month, day, 1).empty();
}

// Today stands on the Error displays background, its number in the
// Highlight color when it has a reminder, else black.
uint8_t DayAttribute(const ScreenState& state, bool reminder, bool today) {
  if (!today) return AttributeOf(state, reminder ? Color::kHighlight : Color::kMenu);
  // An attribute byte holds the background in its high four bits and the text color in its low
  // four; the two halves come from different colors here.
  const uint8_t background = AttributeOf(state, Color::kError) & 0xF0;
  const uint8_t text = reminder ? (AttributeOf(state, Color::kHighlight) & 0x0F) : kBlack;
  return static_cast<uint8_t>(background | text);
}

void DrawMonthBox(Pc& pc, const ScreenState& state, const Schedule& schedule, MonthDisplay& view, int16_t top,
                  int16_t column, int16_t month, int16_t year) {
  std::string name;
  int16_t days = 0;
  // MonthInfo gets a copy, so month itself is sure to reach the cell map as it was given.
  int16_t wanted = month;
  MonthInfo(wanted, name, days, year);
  const bool current = month == schedule.CurrentMonth && year == schedule.CurrentYear;
  SelectColor(pc, state, current ? Color::kHighlight : Color::kMenu);
  WriteAt(pc, top, column, kBoxTop);
  WriteAt(pc, top + 1, column, TitleRow(name, year));
  WriteAt(pc, top + 2, column, kBoxWeekdays);
  for (int week = 0; week < kWeekRows; ++week) WriteAt(pc, top + kFirstWeekBoxRow + week, column, kBoxWeek);
  WriteAt(pc, top + kFirstWeekBoxRow + kWeekRows, column, kBoxBottom);
  SelectColor(pc, state, Color::kHighlight);
  // Written over the title row in Highlight; column + 3 is where TitleRow puts the name after its
  // border.
  WriteAt(pc, top + 1, column + 3, name);

  const int first = FirstDayColumn(month, year);
  int16_t day = 0;
  // Six weeks are enough for any month: 31 days starting on a Saturday end in cell 37 of 42.
  for (int cell = 1; cell <= kWeekRows * 7; ++cell) {
    const int row = top + kFirstWeekBoxRow + (cell - 1) / 7;
    // Two columns of digits and one of border per day. In the box at row 4, column 29, cell 9
    // lands on row 8, column 34.
    const int day_column = column + 2 + 3 * ((cell - 1) % 7);
    if (cell < first || day >= days) {
      SelectColor(pc, state, Color::kMenu);
      WriteAt(pc, row, day_column, "  ");
      continue;
    }
    ++day;
    // Only the column of the number's last digit gets the date; the other columns keep day 0, so
    // the cursor must stand exactly there.
    view.CellMap[row][day_column + 1] = {month, day, year};
    const bool reminder = HasReminder(schedule, year, month, day);
    const bool today = current && day == schedule.CurrentDay;
    pc.video.SetAttribute(DayAttribute(state, reminder, today));
    WriteAt(pc, row, day_column, (day < 10 ? " " : "") + std::to_string(day));
    // The flag is spent only when today is drawn, so it stays set through a drawing that does not
    // show today.
    if (today && view.PlaceOnToday) {
      view.CursorRow = static_cast<int16_t>(row);
      view.CursorColumn = static_cast<int16_t>(day_column + 1);
      view.PlaceOnToday = false;
    }
  }
}

}  // namespace

void LimitViewStart(const Schedule& schedule, MonthDisplay& view) {
  if (view.ViewYear < FirstYear(schedule)) {
    view.ViewYear = FirstYear(schedule);
    view.ViewMonth = 1;
  }
  if (view.ViewYear > LastYear(schedule)) {
    view.ViewYear = LastYear(schedule);
    view.ViewMonth = kLastViewMonth;
  }
  // Starting later than July would run the sixth box past December of the last year.
  if (view.ViewYear == LastYear(schedule) && view.ViewMonth > kLastViewMonth) view.ViewMonth = kLastViewMonth;
}

void StepViewStart(const Schedule& schedule, MonthDisplay& view, int months) {
  // Months are counted from year 0 so that a step can cross years: January 2026 is 24312, and one
  // back, 24311, divides into 2025 and remainder 11, December.
  const int index = view.ViewYear * 12 + view.ViewMonth - 1 + months;
  view.ViewYear = static_cast<int16_t>(index / 12);
  view.ViewMonth = static_cast<int16_t>(index % 12 + 1);
  LimitViewStart(schedule, view);
}

void ViewFromMonthBefore(const Schedule& schedule, MonthDisplay& view, int16_t month, int16_t year) {
  view.ViewMonth = month;
  view.ViewYear = year;
  StepViewStart(schedule, view, -1);
}

CellDate CursorDate(const MonthDisplay& view) {
  // Places outside the map, such as the footer row, answer with day 0 instead of reading past the
  // array.
  if (view.CursorRow < 0 || view.CursorRow > 23 || view.CursorColumn < 0 || view.CursorColumn > 80) return {};
  return view.CellMap[view.CursorRow][view.CursorColumn];
}

void DrawCalendarBanner(Pc& pc, ScreenState& state, WindowState& windows, BannerKind kind) {
  DrawBanner(pc, state, windows, kind, {1, 1, 5, 80}, {BoxDouble, false, Color::kMenu, Color::kMenu});
}

void DrawMonthDisplay(Pc& pc, ScreenState& state, WindowState& windows, const CalendarPages& pages,
                      const Schedule& schedule, MonthDisplay& view) {
  BeginComposing(pc, pages);
  DrawCalendarBanner(pc, state, windows, BannerKind::kTitleOnly);
  ClearRows(pc, state, 80, 4, 24, Color::kPlain);
  // The boxes write only the cells that hold a date, so dates of the previous view would linger
  // without this.
  view.CellMap = {};

  int16_t month = view.ViewMonth;
  int16_t year = view.ViewYear;
  for (const int16_t band_top : kBandTops) {
    for (const int16_t column : kBoxColumns) {
      DrawMonthBox(pc, state, schedule, view, band_top, column, month, year);
      // Each box takes the month after the last one: a view starting in December has January of
      // the next year in its second box.
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
  if (state.MousePresent != 0) {
    SelectColor(pc, state, Color::kMenu);
    for (const HookPlace& hook : kHookPlaces) WriteAt(pc, hook.row, hook.column, kMouseHook);
  }
  ShowComposed(pc, state);
}

void PutCursorInMiddleBox(MonthDisplay& view, const CellDate& date) {
  // Searches the upper band's six week rows. The date is missing there when the view start was
  // held at an end of the span, as for January of the first year, which then stands in the left
  // box.
  for (int16_t row = kFirstCursorRow; row <= kFirstCursorRow + 5; ++row) {
    for (int16_t column = kMiddleBoxFirstColumn; column <= kMiddleBoxLastColumn; ++column) {
      const CellDate& cell = view.CellMap[row][column];
      if (cell.day == date.day && cell.month == date.month && cell.year == date.year) {
        view.CursorRow = row;
        view.CursorColumn = column;
        return;
      }
    }
  }
}

}  // namespace qel
