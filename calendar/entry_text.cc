#include "calendar/entry_text.h"

#include <algorithm>

namespace qel {

namespace {

constexpr size_t kYearlyTypedColumn = 8;
constexpr size_t kClock = 5;             // HH:MM
constexpr size_t kClockWithEnd = 11;     // HH:MM-HH:MM

}  // namespace

bool ClockAt(std::string_view text, int16_t& hour, int16_t& minute) {
  if (text.size() < kClock || text[2] != ':') return false;
  for (const size_t i : {0, 1, 3, 4}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  hour = static_cast<int16_t>((text[0] - '0') * 10 + (text[1] - '0'));
  minute = static_cast<int16_t>((text[3] - '0') * 10 + (text[4] - '0'));
  return hour < 24 && minute < 60;
}

EntryText TextOfEntry(std::string_view line) {
  std::string_view text = line.size() >= kYearlyTypedColumn ? line.substr(kYearlyTypedColumn - 1) : std::string_view();
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  EntryText entry;
  int16_t hour = 0;
  int16_t minute = 0;
  if (!ClockAt(text, hour, minute)) {
    entry.text = text;
    return entry;
  }
  const bool ends = text.size() >= kClockWithEnd && text[kClock] == '-' && ClockAt(text.substr(kClock + 1), hour, minute);
  entry.time = text.substr(0, ends ? kClockWithEnd : kClock);
  text.remove_prefix(entry.time.size());
  if (text.starts_with(' ')) text.remove_prefix(1);
  entry.text = text;
  return entry;
}

}  // namespace qel
