#pragma once
// The day's agenda on the command line: the lines of the schedule file that
// are reminders of a day by the menu shell's rules, all of them, in file
// order.

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

// The reminders of day, month and year (four digits) among the file's
// lines, as UTF-8 lines ready to print.
std::vector<std::string> AgendaOfDay(std::string schedule_bytes, int16_t day, int16_t month, int16_t year);

}  // namespace qel
