#pragma once
// Which lines of a schedule file are today's reminders: the rule the menu
// shell shows them by, and the calendar's agenda lists them by.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// today_name as the date table spells it ("Monday"), today_text the date
// key DDMMMYY ("07JAN91"). True for a line that starts with "*", holds the
// weekday's first three letters in capitals ("MON") or today_text anywhere,
// or is a yearly entry (blanks in columns 6-7) of today's day and month.
bool IsReminderOfToday(std::string_view line, std::string_view today_name, std::string_view today_text);

// The reminders of the day among a schedule file's lines, in file order, at
// most `limit` of them.
std::vector<std::string> RemindersOfDay(std::string bytes, std::string_view day_name, std::string_view date_key,
                                        size_t limit);

}  // namespace qel
