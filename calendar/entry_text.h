#pragma once
// The text of a dated line after its date, where users put a time: the
// day display shows it from column 10, a yearly line typed "25DEC  Text"
// has it from column 8; "HH:MM" or "HH:MM-HH:MM" at its start is the
// entry's time.

#include <cstdint>
#include <string_view>

namespace qel {

struct EntryText {
  std::string_view time;  // "10:00", "10:00-11:30" or ""
  std::string_view text;  // what follows the time (and its blank)
};

// Pre: the line is a dated entry (DateOfEntry has a date for it).
EntryText TextOfEntry(std::string_view line);

// "HH:MM" at the start of a text, a time of day.
bool ClockAt(std::string_view text, int16_t& hour, int16_t& minute);

}  // namespace qel
