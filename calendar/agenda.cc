/*
 * Builds the agenda from the schedule's bytes and prints it as text. AgendaOfDays walks the days,
 * collects the matching lines of each and has InDayOrder put the day's own dated lines first.
 * AgendaText then turns those days into one of three forms. Lines stay in CP437 until AgendaText,
 * so matching and sorting see one byte a character. OwnLineOf serves both halves: it decides the
 * order, and later which lines are split into time and text.
 */
#include "calendar/agenda.h"

#include <cstdio>
#include <limits>
#include <span>

#include "calendar/entry_sort.h"
#include "calendar/entry_text.h"
#include "calendar/schedule.h"
#include "calendar/schedule_dates.h"
#include "common/reminder_match.h"
#include "common/typed_lines.h"
#include "platform/terminal/cp437.h"
#include "screenlib/dates/dates.h"

namespace qel {

namespace {

constexpr int16_t kFullWeekdayName = 2;
// The day display's sort: the year field, the two blanks and the first
// five characters of the text, duplicates emptied.
constexpr int16_t kSortStart = 6;
constexpr int16_t kSortLength = 9;

// A date that comes back with year 0 belongs to the day in whichever year is shown; any other year
// has to be the day's own.
bool OwnLineOf(std::string_view line, const AgendaDay& day) {
  const std::optional<EntryDate> date = DateOfEntry(line, day.year);
  return date && date->day == day.day && date->month == day.month && (date->year == 0 || date->year == day.year);
}

// The day's own dated lines sorted as the day display sorts them, then
// the rest as the file has them.
std::vector<std::string> InDayOrder(std::vector<std::string> lines, const AgendaDay& day) {
  std::vector<std::string> own;
  std::vector<std::string> others;
  for (std::string& line : lines) (OwnLineOf(line, day) ? own : others).push_back(std::move(line));
  // The count is a 16-bit number, so at most 32767 lines are given to the sort.
  EntrySort(1, static_cast<int16_t>(std::min<size_t>(own.size(), std::numeric_limits<int16_t>::max())), kSortStart,
            kSortLength, 1, std::span<std::string>(own));
  // The sort only empties duplicates; left in, they would print as blank lines.
  std::erase(own, std::string());
  own.insert(own.end(), std::make_move_iterator(others.begin()), std::make_move_iterator(others.end()));
  return own;
}

// Tabs and line breaks would end a field of the tab-separated form.
std::string Field(std::string_view cp437) {
  std::string utf8 = TextToUtf8(cp437);
  for (char& c : utf8) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and every
    // non-ASCII letter would become blanks.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return utf8;
}

std::string IsoDate(const AgendaDay& day) {
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
  return text;
}

}  // namespace

std::vector<AgendaDay> AgendaOfDays(std::string schedule_bytes, int16_t year, int16_t month, int16_t day, int days) {
  const std::string bytes = WithTypedLinesAsCp437(std::move(schedule_bytes), kScheduleLineLength);
  std::vector<AgendaDay> agenda;
  // StepDayForward changes the date in place, and as the loop's step it also runs after
  // `continue`, so days without reminders are passed over too.
  for (int n = 0; n < days; ++n, StepDayForward(day, month, year)) {
    AgendaDay today{year, month, day, {}};
    const std::string day_name = WeekdayNameOf({year, month, day}, kFullWeekdayName);
    std::vector<std::string> lines = RemindersOfDay(bytes, day_name, FormatDate(day, month, year, kDatePrefix),
                                                    std::numeric_limits<size_t>::max());
    if (lines.empty()) continue;
    today.lines = InDayOrder(std::move(lines), today);
    agenda.push_back(std::move(today));
  }
  return agenda;
}

std::string AgendaText(const std::vector<AgendaDay>& days, AgendaForm form) {
  std::string text;
  for (const AgendaDay& day : days) {
    if (form == AgendaForm::kHeadings) {
      text += IsoDate(day) + " " + WeekdayNameOf({day.year, day.month, day.day}, kFullWeekdayName) + "\n";
    }
    for (const std::string& line : day.lines) {
      if (form != AgendaForm::kTsv) {
        text += TextToUtf8(line) + "\n";
      } else if (OwnLineOf(line, day)) {
        const EntryText entry = TextOfEntry(line);
        text += IsoDate(day) + "\t" + std::string(entry.time) + "\t" + Field(entry.text) + "\n";
      } else {
        // The empty middle field keeps three columns, so a line without a date of its own still
        // has its text in the third.
        text += IsoDate(day) + "\t\t" + Field(line) + "\n";
      }
    }
  }
  return text;
}

}  // namespace qel
