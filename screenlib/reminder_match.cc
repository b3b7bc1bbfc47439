/*
 * Picks the day's lines out of a schedule text, reading in order until the end line, the limit or
 * a failed read, and testing each line by several independent rules.
 */
#include "screenlib/reminder_match.h"

#include "common/text_reader.h"
#include "platform/dos.h"
#include "screenlib/text_case.h"

namespace qel {

bool IsReminderOfToday(std::string_view line, std::string_view today_name, std::string_view today_text) {
  if (!line.empty() && line[0] == '*') return true;
  const std::string weekday = UpperCase(today_name.substr(0, 3));
  // An empty weekday is ruled out first: find of an empty text succeeds at 0, so every line would
  // match.
  if (!weekday.empty() && line.find(weekday) != std::string_view::npos) return true;
  if (!today_text.empty() && line.find(today_text) != std::string_view::npos) return true;
  // "07JAN  Party" matches "07JAN91" on five characters; the size test keeps substr(5, 2) within
  // the line.
  return line.size() >= 7 && line.substr(5, 2) == "  " && today_text.size() >= 5 &&
         line.substr(0, 5) == today_text.substr(0, 5);
}

std::vector<std::string> RemindersOfDay(std::string bytes, std::string_view day_name, std::string_view date_key,
                                        size_t limit) {
  constexpr std::string_view kEndMarker = "<*>";
  std::vector<std::string> reminders;
  TextReader reader(std::move(bytes));
  std::string line;
  while (reminders.size() < limit && reader.ReadLine(line) == kDosOk) {
    if (IsReminderOfToday(line, day_name, date_key)) reminders.push_back(line);
    if (line == kEndMarker) break;
  }
  return reminders;
}

}  // namespace qel
