#pragma once
// The vdir items of a sync as the schedule sees them: an item's lines by
// the import's rules (a repeating event's occurrences each with its
// RECURRENCE-ID), an item made of one line by the export's rules, and a
// repeating item with occurrences overridden or taken out.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calendar/schedule.h"
#include "calendar/ics/sync_rules.h"

namespace qel {

struct ItemLines {
  bool parsed = false;  // iCalendar with an event or a to-do
  std::string uid;
  std::vector<SyncLine> lines;
  bool series = false;  // its dated lines are occurrences of a rule
};

// Reads items as the import files them, with the import's span from today.
class ItemReader {
 public:
  ItemReader(int16_t year, int16_t month, int16_t day);
  ItemLines Read(std::string_view ics) const;

 private:
  Schedule blank_;
};

// A new item of one schedule line, with this UID.
std::string ItemOfLine(const std::string& line, const std::string& uid, int16_t current_year);

// The repeating item's text with an override for each (occurrence, line)
// and an exception (EXDATE) for each occurrence deleted. False when the
// text holds no repeating event.
bool EditSeries(std::string_view ics, const std::vector<std::pair<std::string, std::string>>& overrides,
                const std::vector<std::string>& exceptions, int16_t current_year, std::string& edited);

}  // namespace qel
