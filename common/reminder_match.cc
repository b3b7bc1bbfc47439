#include "common/reminder_match.h"

#include <cstring>

#include "common/schedule_lines.h"
#include "common/text_case.h"
#include "common/text_reader.h"
#include "common/typed_lines.h"
#include "platform/dos/dos.h"

namespace qel {

namespace {

// Where a text next occurs in the file, found from a place onwards in one
// scan and kept until a line past it asks: the file is searched once
// whatever its number of lines.
class NextOccurrence {
 public:
  NextOccurrence(std::string_view file, std::string_view text) : file_(file), text_(text) {}

  // True when the text occurs within [begin, end) of the file.
  bool Within(size_t begin, size_t end) {
    if (text_.empty()) return false;
    if (!searched_ || (next_ != std::string_view::npos && next_ < begin)) Find(begin);
    return next_ != std::string_view::npos && next_ + text_.size() <= end;
  }

 private:
  void Find(size_t from) {
    const void* hit = memmem(file_.data() + from, file_.size() - from, text_.data(), text_.size());
    next_ = hit != nullptr ? static_cast<size_t>(static_cast<const char*>(hit) - file_.data()) : std::string_view::npos;
    searched_ = true;
  }

  std::string_view file_;
  std::string_view text_;
  size_t next_ = 0;  // npos: no more in the file
  bool searched_ = false;
};

}  // namespace

// The end marker is the file's last line and matches no rule: a "<*>" note
// in the middle ends nothing, so all lines are read until `limit` matches.
std::vector<std::string> RemindersOfDay(std::string bytes, std::string_view day_name, std::string_view date_key,
                                        size_t limit) {
  std::vector<std::string> reminders;
  TextReader reader(WithTypedLinesAsCp437(std::move(bytes)));
  const std::string_view file = reader.bytes();
  const std::string weekday = UpperCase(day_name.substr(0, 3));
  NextOccurrence weekday_at(file, weekday);
  NextOccurrence date_at(file, date_key);
  std::string_view line;
  while (reminders.size() < limit && reader.ReadLineView(line) == kDosOk) {
    const size_t begin = static_cast<size_t>(line.data() - file.data());
    const size_t end = begin + line.size();
    if ((!line.empty() && line[0] == '*') || weekday_at.Within(begin, end) || date_at.Within(begin, end) ||
        IsYearlyOfDay(line, date_key)) {
      reminders.emplace_back(line);
    }
  }
  return reminders;
}

bool IsReminderOfToday(std::string_view line, std::string_view today_name, std::string_view today_text) {
  return !RemindersOfDay(std::string(line), today_name, today_text, 1).empty();
}

}  // namespace qel
