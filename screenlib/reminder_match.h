#pragma once
// Which lines of a schedule file are today's reminders: the rule the menu
// shell shows them by, and the calendar's agenda lists them by.

#include <string_view>

namespace qel {

// today_name as the date table spells it ("Monday"), today_text the date
// key DDMMMYY ("07JAN91"). True for a line that starts with "*", holds the
// weekday's first three letters in capitals ("MON") or today_text anywhere,
// or is a yearly entry (blanks in columns 6-7) of today's day and month.
bool IsReminderOfToday(std::string_view line, std::string_view today_name, std::string_view today_text);

}  // namespace qel
