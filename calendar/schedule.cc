#include "calendar/schedule.h"

#include <limits>

#include "calendar/schedule_dates.h"
#include "common/schedule_lines.h"
#include "screenlib/dates/dates.h"
#include "common/text_case.h"

namespace qel {

namespace {

constexpr int kLastSpringMonth = 5;  // a two-year span keeps last year until May

size_t SlotIndex(const Schedule& schedule, int year, int month, int day, int slot) {
  const int year_index = year - FirstYear(schedule);
  return static_cast<size_t>((((year_index * kMonthsPerYear + month - 1) * kDayPlaces) + day - 1) * kSlotsPerDay +
                             slot - 1);
}

int32_t PoolCost(const std::string& text) {
  return text.empty() ? 0 : static_cast<int32_t>(text.size()) + kPoolBytesPerText;
}

// MID$ of columns first to first + count - 1 (1-based).
std::string_view Columns(std::string_view line, size_t first, size_t count) {
  if (first > line.size()) return {};
  return line.substr(first - 1, count);
}

// MonthInfo's look-up of a month from its letters, with the twelve
// abbreviations themselves found at once: a load meets one on every dated
// line. Anything else (it finds "ANF" too) goes the long way.
int16_t MonthOfAbbreviation(std::string_view letters) {
  if (letters.size() == 3) {
    const std::string upper = UpperCase(letters);
    for (int16_t month = 1; month <= kMonthsPerYear; ++month) {
      if (kMonthAbbreviations.compare(3 * (month - 1), 3, upper) == 0) return month;
    }
  }
  std::string name(letters);
  int16_t month = 0;
  int16_t days = 0;
  MonthInfo(month, name, days, 0);
  return month;
}

// The date a line's first seven columns give: month 0 when they hold none.
struct LineDate {
  int day = 0;
  int16_t month = 0;
  std::string_view year_field;
};

LineDate DateOfLine(std::string_view line) {
  LineDate date;
  date.day = DateFieldValue(Columns(line, 1, 2));
  date.year_field = Columns(line, 6, 2);
  if (IsYearlyLine(line) || date.year_field == "00" || DateFieldValue(date.year_field) > 0) {
    date.month = MonthOfAbbreviation(Columns(line, 3, 3));
  }
  return date;
}

// Slots 1-5 of a date: an equal text ends the scan, the first free slot
// takes the line. False when neither was found.
bool PlaceOnDay(Schedule& schedule, std::string_view line, int year, int month, int day) {
  for (int slot = 1; slot <= kSlotsPerDay; ++slot) {
    const std::string& text = SlotText(schedule, year, month, day, slot);
    if (text == line) return true;
    if (text.empty()) {
      StoreText(schedule, year, month, day, slot, std::string(line));
      return true;
    }
  }
  return false;
}

// Every year of the span holds a yearly line once. False when a year that
// its next occurrence falls in had no room.
bool PlaceYearly(Schedule& schedule, std::string_view line, int month, int day) {
  bool placed = true;
  for (int year = FirstYear(schedule); year <= LastYear(schedule); ++year) {
    if (day > MonthLength(static_cast<int16_t>(month), static_cast<int16_t>(year))) continue;
    if (PlaceOnDay(schedule, line, year, month, day)) continue;
    const bool this_year = year == schedule.CurrentYear && schedule.CurrentMonth <= month;
    const bool next_year = year == schedule.CurrentYear + 1 && schedule.CurrentMonth >= month;
    if (this_year || next_year) placed = false;
  }
  return placed;
}

void KeepAside(Schedule& schedule, std::string_view line) {
  schedule.KeptAside.append(line);
  schedule.KeptAside.append("\r\n");
}

constexpr std::string_view kNotesFull = " < Out of room for Notes in QELCLDR.SKD file! > ";

// Into the undated list, or kept aside when it is full (which is said).
Placed PlaceUndated(Schedule& schedule, std::string_view line, PlaceOutcome outcome) {
  if (schedule.UndatedCount < kUndatedCapacity) {
    ++schedule.UndatedCount;
    StoreUndated(schedule, schedule.UndatedCount, std::string(line));
    CountChange(schedule);
    return {outcome, {}};
  }
  KeepAside(schedule, line);
  return {outcome, std::string(kNotesFull)};
}

// Where a dated line goes when the store has no place for it.
Placed PlaceDatedElsewhere(Schedule& schedule, std::string_view line, PlaceMode mode, PlaceOutcome undated) {
  if (mode == PlaceMode::kImport) {
    KeepAside(schedule, line);
    return {PlaceOutcome::kKeptAside, {}};
  }
  return PlaceUndated(schedule, line, undated);
}

// The replaced entry leaves its slot; an edited yearly entry leaves every
// year of the span.
void TakeOutReplaced(Schedule& schedule, const ScheduleDate& at, std::string_view line) {
  if (!InSpan(schedule, at.year)) return;
  const std::string old = SlotText(schedule, at.year, at.month, at.day, at.slot);
  StoreText(schedule, at.year, at.month, at.day, at.slot, "");
  if (old != line) CountChange(schedule);
  if (!IsYearlyLine(old) && !IsYearlyLine(line)) return;
  for (int year = FirstYear(schedule); year <= LastYear(schedule); ++year) {
    for (int slot = 1; slot <= kSlotsPerDay; ++slot) {
      if (SlotText(schedule, year, at.month, at.day, slot) == old) StoreText(schedule, year, at.month, at.day, slot, "");
    }
  }
}

}  // namespace

void SetSpan(Schedule& schedule, int span_answer) {
  switch (span_answer) {
    case 2:
      schedule.YearsBack = schedule.CurrentMonth <= kLastSpringMonth ? 1 : 0;
      schedule.YearsAhead = schedule.CurrentMonth <= kLastSpringMonth ? 0 : 1;
      break;
    case 3:
      schedule.YearsBack = 1;
      schedule.YearsAhead = 1;
      break;
    case 4:
      schedule.YearsBack = 1;
      schedule.YearsAhead = 2;
      break;
    default:
      schedule.YearsBack = 0;
      schedule.YearsAhead = 1;
      break;
  }
}

void CreateStore(Schedule& schedule, int16_t year, int16_t month, int16_t day) {
  schedule.CurrentYear = year;
  schedule.CurrentMonth = month;
  schedule.CurrentDay = day;
  const int years = schedule.YearsBack + schedule.YearsAhead + 1;
  schedule.EntryStore.Assign(static_cast<size_t>(years) * kMonthsPerYear * kDayPlaces * kSlotsPerDay);
  schedule.UndatedList.assign(kUndatedCapacity + 1, std::string());
  schedule.UndatedCount = 0;
  schedule.KeptAside.clear();
  schedule.AfterEnd.clear();
  schedule.PoolUsed = 0;
}

bool InSpan(const Schedule& schedule, int year) { return year >= FirstYear(schedule) && year <= LastYear(schedule); }

const std::string& SlotText(const Schedule& schedule, int year, int month, int day, int slot) {
  return schedule.EntryStore[SlotIndex(schedule, year, month, day, slot)];
}

void StoreText(Schedule& schedule, int year, int month, int day, int slot, std::string text) {
  std::string& place = schedule.EntryStore.Place(SlotIndex(schedule, year, month, day, slot));
  schedule.PoolUsed += PoolCost(text) - PoolCost(place);
  place = std::move(text);
}

void StoreUndated(Schedule& schedule, int line, std::string text) {
  std::string& place = schedule.UndatedList[static_cast<size_t>(line)];
  schedule.PoolUsed += PoolCost(text) - PoolCost(place);
  place = std::move(text);
}

int32_t SpaceAvailable(const Schedule& schedule) {
  return schedule.TextPoolBytes - schedule.PoolUsed - kTextPoolReserve;
}

// A counter that wrapped to 0 would skip the save of real changes.
void CountChange(Schedule& schedule) {
  if (schedule.DirtyCount < std::numeric_limits<int16_t>::max()) ++schedule.DirtyCount;
}

Placed PlaceLine(Schedule& schedule, std::string_view line, PlaceMode mode, int16_t day_year) {
  if (line.empty()) return {PlaceOutcome::kNone, {}};

  const LineDate date = DateOfLine(line);
  if (date.day <= 0 || date.month <= 0) return PlaceUndated(schedule, line, PlaceOutcome::kUndated);
  const bool yearly = IsYearlyLine(line);
  int year = 0;
  if (!yearly) {
    year = FullYear(DateFieldValue(date.year_field), schedule.CurrentYear);
  } else if (mode == PlaceMode::kDayCommit) {
    year = day_year;
  } else {
    year = schedule.CurrentYear + (schedule.CurrentMonth > date.month ? 1 : 0);
  }
  if (date.day > MonthLength(date.month, static_cast<int16_t>(year))) {
    return PlaceUndated(schedule, line, PlaceOutcome::kUndated);
  }
  if (!InSpan(schedule, year)) return PlaceDatedElsewhere(schedule, line, mode, PlaceOutcome::kUndated);

  if (yearly && mode != PlaceMode::kDayCommit) {
    if (PlaceYearly(schedule, line, date.month, date.day)) return {PlaceOutcome::kStored, {}};
    return PlaceDatedElsewhere(schedule, line, mode, PlaceOutcome::kUndated);
  }
  if (PlaceOnDay(schedule, line, year, date.month, date.day)) return {PlaceOutcome::kStored, {}};
  if (mode == PlaceMode::kImport) return PlaceDatedElsewhere(schedule, line, mode, PlaceOutcome::kDayFull);
  Placed placed = PlaceUndated(schedule, line, PlaceOutcome::kDayFull);
  // A full undated list is the graver news.
  if (placed.message.empty()) placed.message.assign("< ").append(Columns(line, 1, 8)).append("has entries in Notes! >");
  return placed;
}

void Tell(std::string& pending, std::string message) {
  if (!message.empty()) pending = std::move(message);
}

Placed ReplaceLine(Schedule& schedule, const ScheduleDate& replaced, std::string_view line) {
  TakeOutReplaced(schedule, replaced, line);
  return PlaceLine(schedule, line, PlaceMode::kLoad);
}

std::optional<EntryDate> DateOfEntry(std::string_view line, int16_t current_year) {
  const LineDate date = DateOfLine(line);
  if (date.day <= 0 || date.month <= 0) return std::nullopt;
  const bool yearly = IsYearlyLine(line);
  const int16_t year = yearly ? 0 : FullYear(DateFieldValue(date.year_field), current_year);
  // A yearly 29 February has its day in leap years.
  constexpr int16_t kLeapYear = 2000;
  if (date.day > MonthLength(date.month, yearly ? kLeapYear : year)) return std::nullopt;
  return EntryDate{static_cast<int16_t>(date.day), date.month, year};
}

}  // namespace qel
