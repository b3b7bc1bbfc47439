#include "calendar/day_list.h"

#include <span>
#include <string>
#include <string_view>

#include "calendar/entry_sort.h"
#include "calendar/schedule_dates.h"
#include "common/schedule_lines.h"

namespace qel {

namespace {

constexpr int16_t kSortStart = 6;  // the year field, the two blanks and the first five characters
constexpr int16_t kSortLength = 9;

// A line that finds no room in the store goes into the first empty place
// of the undated list at or after `from`, else after its end; with the list
// full it is kept aside, so it is written back at the next save, and said.
void ReturnToNotes(Schedule& schedule, std::string_view line, int& from, std::string& pending) {
  for (; from <= schedule.UndatedCount; ++from) {
    if (schedule.UndatedList[static_cast<size_t>(from)].empty()) {
      StoreUndated(schedule, from, std::string(line));
      return;
    }
  }
  if (schedule.UndatedCount < kUndatedCapacity) {
    ++schedule.UndatedCount;
    StoreUndated(schedule, schedule.UndatedCount, std::string(line));
    from = schedule.UndatedCount;
    CountChange(schedule);
    return;
  }
  pending = "< Out of room!  One or more notes were not saved! >";
  schedule.KeptAside.append(line);
  schedule.KeptAside.append("\r\n");
}

}  // namespace

DayListLease::DayListLease(Schedule& schedule, DayList& day, std::string& pending, const ScheduleDate& date)
    : schedule_(schedule), day_(day), pending_(pending) {
  day_.shown = date;
  day_.lease = this;
  Take();
}

DayListLease::~DayListLease() {
  PutBack();
  day_.lease = nullptr;
}

void DayListLease::MoveTo(const ScheduleDate& date) {
  PutBack();
  day_.shown = date;
  Take();
}

void DayListLease::Commit() {
  PutBack();
  Take();
}

void DayListLease::Replace(int line, std::string_view text) {
  const ScheduleDate& at = day_.shown;
  ScheduleDate replaced;  // none until a free slot takes the old text
  for (int16_t slot = 1; slot <= kSlotsPerDay; ++slot) {
    if (!SlotText(schedule_, at.year, at.month, at.day, slot).empty()) continue;
    StoreText(schedule_, at.year, at.month, at.day, slot, day_.lines[line]);
    replaced = {at.year, at.month, at.day, slot};
    break;
  }
  Tell(pending_, ReplaceLine(schedule_, replaced, text).message);
  // Filed once: the list no longer holds it, so the put-back cannot file
  // it a second time.
  day_.lines[line].clear();
  CountChange(schedule_);
  Commit();
}

void DayListLease::Take() {
  DayList& day = day_;
  Schedule& schedule = schedule_;
  for (std::string& line : day.lines) line.clear();
  day.count = 0;
  day.taken_from_store = 0;
  out_ = false;
  const ScheduleDate& at = day.shown;
  if (!InSpan(schedule, at.year)) return;
  for (int slot = 1; slot <= kSlotsPerDay; ++slot) {
    std::string text = SlotText(schedule, at.year, at.month, at.day, slot);
    if (text.empty()) continue;
    StoreText(schedule, at.year, at.month, at.day, slot, "");
    day.lines[++day.count] = std::move(text);
  }
  day.taken_from_store = day.count;
  const std::string key = FormatDate(at.day, at.month, at.year, kDatePrefix);
  for (int line = 1; line <= schedule.UndatedCount; ++line) {
    const std::string& text = schedule.UndatedList[static_cast<size_t>(line)];
    const bool yearly = IsYearlyOfDay(text, key);
    if (!yearly && !text.starts_with(key)) continue;
    if (day.count == kDayListLines) {
      pending_ = "< More entries in Notes! >";
      break;
    }
    day.lines[++day.count] = text;
    if (!(yearly && day.taken_from_store == kSlotsPerDay)) StoreUndated(schedule, line, "");
    CountChange(schedule);
  }
  EntrySort(1, day.count, kSortStart, kSortLength, 1, std::span<std::string>(day.lines.data() + 1, kDayListLines));
  out_ = true;
}

void DayListLease::PutBack() {
  if (!out_) return;
  bool store_full = false;
  int from = 1;
  for (int i = 1; i <= day_.count; ++i) {
    const std::string& line = day_.lines[i];
    if (line.empty()) continue;
    if (i <= kSlotsPerDay && !store_full) {
      Placed placed = PlaceLine(schedule_, line, PlaceMode::kDayCommit, day_.shown.year);
      store_full = placed.outcome == PlaceOutcome::kDayFull;
      Tell(pending_, std::move(placed.message));
      continue;
    }
    ReturnToNotes(schedule_, line, from, pending_);
  }
  out_ = false;
}

}  // namespace qel
