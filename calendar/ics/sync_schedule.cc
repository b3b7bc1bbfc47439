/*
 * Flattens the schedule into the lines a save would write, and finds or removes one line by its
 * exact text. Lookup reads the date out of the line itself, so just that day's slots are compared;
 * removal falls back to the undated list and then the kept-aside text.
 */
#include "calendar/ics/sync_schedule.h"

#include "calendar/schedule_dates.h"
#include "calendar/schedule_file.h"
#include "common/text_reader.h"
#include "platform/dos/dos.h"

namespace qel {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Calls visit(year, slot) for each slot of the line's date that holds it.
template <class Visit>
void ForEachStoredCopy(const Schedule& schedule, std::string_view line, Visit visit) {
  const std::optional<EntryDate> date = DateOfEntry(line, schedule.CurrentYear);
  if (!date) return;
  for (int year = FirstYear(schedule); year <= LastYear(schedule); ++year) {
    // Year 0 matches every year of the span, which is how one yearly line reaches all its copies.
    if (date->year != 0 && date->year != year) continue;
    // A yearly 29 February is passed over in years whose February has 28 days.
    if (date->day > MonthLength(date->month, static_cast<int16_t>(year))) continue;
    for (int slot = 1; slot <= kSlotsPerDay; ++slot) {
      if (SlotText(schedule, year, date->month, date->day, slot) == line) visit(year, *date, slot);
    }
  }
}

}  // namespace

std::vector<std::string> ScheduleLines(const Schedule& schedule) {
  std::vector<std::string> lines;
  TextReader reader(ScheduleText(schedule));
  std::string line;
  while (reader.ReadLine(line) == kDosOk) {
    if (!line.empty()) lines.push_back(line);
  }
  if (!lines.empty() && lines.back() == kScheduleEndMarker) lines.pop_back();
  return lines;
}

bool StoreHolds(const Schedule& schedule, std::string_view line) {
  bool held = false;
  ForEachStoredCopy(schedule, line, [&](int, const EntryDate&, int) { held = true; });
  return held;
}

bool RemoveScheduleLine(Schedule& schedule, std::string_view line) {
  bool removed = false;
  ForEachStoredCopy(schedule, line, [&](int year, const EntryDate& date, int slot) {
    StoreText(schedule, year, date.month, date.day, slot, "");
    removed = true;
  });
  if (removed) return true;
  for (int i = 1; i <= schedule.UndatedCount; ++i) {
    if (schedule.UndatedList[static_cast<size_t>(i)] != line) continue;
    // The list counts from 1 and stays without gaps: removing 2 of 4 moves 3 to 2 and 4 to 3, then
    // blanks 4 before the count drops to 3.
    for (int j = i; j < schedule.UndatedCount; ++j) StoreUndated(schedule, j, schedule.UndatedList[static_cast<size_t>(j) + 1]);
    StoreUndated(schedule, schedule.UndatedCount, "");
    --schedule.UndatedCount;
    return true;
  }
  // With its line end included, "Call" cannot match the start of "Call Bob"; the check below rules
  // out a match in the tail of a longer line.
  const std::string kept = std::string(line) + std::string(kLineEnd);
  for (size_t at = schedule.KeptAside.find(kept); at != std::string::npos; at = schedule.KeptAside.find(kept, at + 1)) {
    if (at == 0 || schedule.KeptAside[at - 1] == '\n') {
      schedule.KeptAside.erase(at, kept.size());
      return true;
    }
  }
  return false;
}

}  // namespace qel
