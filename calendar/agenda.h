#pragma once
// The agenda on the command line: the reminders of each day by the menu
// shell's rules (a line starting with "*", the weekday in capitals, the
// date anywhere, a yearly line of the day), all of them. A day's own
// dated lines come first in the day display's order (by columns 6-14,
// where the time is; a line twice once), then the other matches in file
// order.

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

struct AgendaDay {
  int16_t year = 0;
  int16_t month = 0;
  int16_t day = 0;
  std::vector<std::string> lines;  // CP437
};

// Every day that has reminders among `days` days from the first (year,
// month, day), in order. Lines typed as UTF-8 are read as such.
std::vector<AgendaDay> AgendaOfDays(std::string schedule_bytes, int16_t year, int16_t month, int16_t day, int days);

enum class AgendaForm {
  kLines,     // the lines as they stand (one day)
  kHeadings,  // each day under "YYYY-MM-DD Weekday"
  kTsv,       // a line a reminder: DATE, TAB, TIME (empty when untimed), TAB, TEXT without the date
};

// The agenda as printed, in UTF-8, each line ended by LF.
std::string AgendaText(const std::vector<AgendaDay>& days, AgendaForm form);

}  // namespace qel
