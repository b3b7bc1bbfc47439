#include "calendar/ics/icalendar_import.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace qel {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr size_t kZonesNamed = 3;

// How often a line is there: in the schedule before the import (a line of
// the store once: a yearly one is there under every year; the notes and
// the lines kept aside as often as they are there), and in the import.
struct Copies {
  int32_t held = 0;
  int32_t met = 0;
};

// The schedule's lines as they were, one after the other, for the views
// the count is kept by (the schedule's own texts move as the import adds).
std::string LinesHeld(const Schedule& schedule) {
  std::string lines;
  std::unordered_set<std::string_view> stored;
  for (size_t i = 0; i < schedule.EntryStore.size(); ++i) {
    const std::string& text = schedule.EntryStore[i];
    if (!text.empty() && stored.insert(text).second) lines.append(text).append(kLineEnd);
  }
  for (int i = 1; i <= schedule.UndatedCount; ++i) {
    const std::string& text = schedule.UndatedList[static_cast<size_t>(i)];
    if (!text.empty()) lines.append(text).append(kLineEnd);
  }
  return lines + schedule.KeptAside;
}

std::string Counted(int32_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// "a, b and c"
std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text;
}

}  // namespace

PlacedCounts PlaceImported(Schedule& schedule, const std::vector<ImportedItem>& items) {
  PlacedCounts counts;
  const std::string held = LinesHeld(schedule);
  std::unordered_map<std::string_view, Copies> copies;
  copies.reserve(held.size() / 32 + items.size());
  for (std::string_view rest = held; !rest.empty();) {
    const size_t end = rest.find(kLineEnd);
    ++copies[rest.substr(0, end)].held;
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + kLineEnd.size());
  }
  // Our own lines in the order of the file they were exported from, then
  // the others in the order of the file being read.
  std::vector<const ImportedLine*> order;
  for (const ImportedItem& item : items) {
    for (const ImportedLine& line : item.lines) order.push_back(&line);
  }
  std::stable_sort(order.begin(), order.end(), [](const ImportedLine* a, const ImportedLine* b) {
    return a->position >= 0 && (b->position < 0 || a->position < b->position);
  });
  for (const ImportedLine* imported : order) {
    const std::string& line = imported->line;
    const bool dated = imported->placeable && DateOfEntry(line, schedule.CurrentYear).has_value();
    Copies& count = copies[line];
    if (dated ? count.held > 0 : count.held >= ++count.met) {
      ++counts.already;
      continue;
    }
    if (dated) count.held = 1;
    if (!imported->placeable) {
      schedule.KeptAside.append(line).append(kLineEnd);
      ++counts.added;
    } else if (PlaceLine(schedule, line, PlaceMode::kLoad).outcome != PlaceOutcome::kStored && dated) {
      // A dated line that found no place goes among the notes, as at a load.
      ++counts.kept_aside;
    } else {
      ++counts.added;
    }
  }
  return counts;
}

std::vector<std::string> ImportMessages(const IcalendarReading& reading, const PlacedCounts& placed) {
  const ImportCounts& c = reading.counts;
  std::vector<std::string> messages;
  std::string read = Counted(c.events, "event", "events") + " read: " + Counted(placed.added, "line", "lines") +
                     " added, " + std::to_string(placed.already) + " already there";
  if (placed.kept_aside > 0) {
    read += ", " + std::to_string(placed.kept_aside) + " kept aside (outside the years kept or on a full day)";
  }
  messages.push_back(read);
  std::vector<std::string> left_out;
  if (c.cancelled > 0) left_out.push_back(std::to_string(c.cancelled) + " cancelled");
  if (c.over_five > 0) left_out.push_back(Counted(c.over_five, "occurrence", "occurrences") + " past five a day");
  for (const auto& [name, n] : c.not_understood) {
    left_out.push_back(name == "lines" ? Counted(n, "line that is no iCalendar", "lines that are no iCalendar")
                                       : std::to_string(n) + " " + name + " not understood");
  }
  if (!left_out.empty()) messages.push_back("left out: " + Joined(left_out));
  if (c.undated > 0) {
    messages.push_back(Counted(c.undated, "event", "events") + " without a date the calendar can hold: " +
                       (c.undated == 1 ? "its title kept as a note" : "their titles kept as notes"));
  }
  if (c.going_on > 0) {
    messages.push_back(Counted(c.going_on, "repeating event goes", "repeating events go") + " on after " +
                       std::to_string(reading.window.last_year) + ": a note names each rule");
  }
  if (c.cut > 0) {
    messages.push_back(Counted(c.cut, "repeating event has", "repeating events have") +
                       " more dates than an import counts (20,000 a rule): a note names each rule");
  }
  if (c.other_calendar > 0) {
    messages.push_back(Counted(c.other_calendar, "rule", "rules") +
                       " of another calendar than the Gregorian (RSCALE) not worked out: a note names each");
  }
  if (c.too_often > 0) {
    messages.push_back(Counted(c.too_often, "rule repeats", "rules repeat") +
                       " more often than daily, not made into dates: a note names each");
  }
  if (c.characters.near > 0 || c.characters.unknown > 0) {
    messages.push_back(Counted(c.characters.near, "character", "characters") + " given a near form, " +
                       std::to_string(c.characters.unknown) + " made \"?\" (CP437 has neither)");
  }
  if (!c.unknown_zones.empty()) {
    std::vector<std::string> named;
    for (const std::string& zone : c.unknown_zones) {
      if (named.size() == kZonesNamed) break;
      named.push_back("\"" + zone + "\"");
    }
    if (c.unknown_zones.size() > kZonesNamed) named.push_back(std::to_string(c.unknown_zones.size() - kZonesNamed) + " more");
    messages.push_back(std::string(c.unknown_zones.size() == 1 ? "time zone " : "time zones ") + Joined(named) +
                       " unknown: " + (c.unknown_zones.size() == 1 ? "its" : "their") + " times taken as local time");
  }
  return messages;
}

}  // namespace qel
