#pragma once
// The date columns of a schedule file's lines, as the calendar files them
// and the menu shell's reminders read them: the date key DDMMMYY in columns
// 1-7, blanks for the year in columns 6-7 on a yearly line.

#include <string_view>

namespace qel {

// Blanks in columns 6-7: the line belongs to its day and month every year.
bool IsYearlyLine(std::string_view line);

// A yearly line of the day and month of date_key (DDMMMYY).
bool IsYearlyOfDay(std::string_view line, std::string_view date_key);

}  // namespace qel
