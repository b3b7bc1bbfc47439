// Seeded random schedule files, loaded and saved: no line of the file is
// lost, and the saved file loads and saves to itself when no day was
// offered more than five entries.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "calendar/schedule.h"
#include "calendar/schedule_file.h"
#include "platform/terminal/cp437.h"
#include "tests/support/byte_printers.h"
#include "tests/unit/calendar/schedule_rig.h"

namespace qel {
namespace {

using test::CrLfLines;
using schedule_test::LoadAndSave;
using schedule_test::MakeSchedule;
using schedule_test::Today;
using testing_support::Escaped;

// How many copies of a line the save must keep: all of them, or, for a
// line with a date in the span, at least one (a copy placed on a day that
// already holds it is dropped).
enum class Keep { kAll, kOne };

struct Date {
  int day;
  int month;
  int year;  // -1: every year
  auto operator<=>(const Date&) const = default;
};

struct Line {
  std::string text;  // as in the file, maybe longer than 78 characters
  Keep keep;
  Date date = {0, 0, 0};  // for kOne lines
};

int DaysIn(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && year % 4 == 0 ? 29 : kDays[month - 1];
}

class FileMaker {
 public:
  FileMaker(uint32_t seed, int first_year, int last_year)
      : random_(seed), first_year_(first_year), last_year_(last_year) {
    // A few crowded days, each offered many more than five lines.
    for (int i = 0; i < 8; ++i) crowded_.push_back({Pick(1, 28), Pick(1, 12), Pick(first_year, last_year)});
  }

  std::vector<Line> Make(int count) {
    std::vector<Line> lines;
    while (static_cast<int>(lines.size()) < count) {
      const int roll = Pick(0, 99);
      if (roll < 8 && !lines.empty()) {
        lines.push_back(lines[static_cast<size_t>(Pick(0, static_cast<int>(lines.size()) - 1))]);
      } else if (roll < 12) {
        lines.push_back({"", Keep::kAll});
      } else if (roll < 40) {
        lines.push_back({Note(), Keep::kAll});
      } else if (roll < 55) {
        const int year = Pick(first_year_, last_year_);
        const int month = Pick(1, 12);
        lines.push_back(Dated({Pick(1, DaysIn(month, year)), month, year}));
      } else if (roll < 70) {
        Date date = crowded_[static_cast<size_t>(Pick(0, static_cast<int>(crowded_.size()) - 1))];
        if (Pick(0, 5) == 0) date.year = -1;
        lines.push_back(Dated(date));
      } else if (roll < 78) {
        const int month = Pick(1, 12);
        lines.push_back(Dated({Pick(1, month == 2 ? 29 : DaysIn(month, 2027)), month, -1}));
      } else if (roll < 88) {
        lines.push_back({OutOfSpan(), Keep::kAll});
      } else {
        lines.push_back({BadDay(), Keep::kAll});
      }
    }
    return lines;
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // Two blanks, maybe a time, then printable ASCII and CP437 bytes above
  // 127, never a line end or Ctrl-Z; one in ten runs past column 78.
  std::string Text() {
    std::string text = "  ";
    if (Pick(0, 1) == 0) text += std::to_string(Pick(10, 23)) + ":" + std::to_string(Pick(10, 59)) + " ";
    const int length = Pick(0, 9) == 0 ? Pick(70, 120) : Pick(0, 40);
    for (int i = 0; i < length; ++i) {
      text += Pick(0, 7) == 0 ? static_cast<char>(Pick(0x80, 0xFF)) : static_cast<char>(Pick(0x20, 0x7E));
    }
    return text;
  }

  // "05JAN27", " 5jan27", "05Jan  " (year -1: yearly).
  std::string Prefix(int day, int month, int year) {
    static constexpr std::string_view kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
    std::string prefix = day < 10 ? (Pick(0, 1) == 0 ? " " : "0") : "";
    prefix += std::to_string(day);
    std::string month_name(kMonths.substr(3 * (month - 1), 3));
    for (char& c : month_name) {
      if (Pick(0, 3) == 0) c = static_cast<char>(c - 'A' + 'a');
    }
    prefix += month_name;
    if (year < 0) return prefix + "  ";
    return prefix + (year % 100 < 10 ? "0" : "") + std::to_string(year % 100);
  }

  std::string Note() {
    static constexpr std::string_view kStarts = "NTCabcxyz*<#(";
    std::string note(1, kStarts[static_cast<size_t>(Pick(0, static_cast<int>(kStarts.size()) - 1))]);
    return note + Text();
  }

  Line Dated(const Date& date) { return {Prefix(date.day, date.month, date.year) + Text(), Keep::kOne, date}; }

  // Years no span around today reaches, each read as itself.
  std::string OutOfSpan() {
    const int years[] = {Pick(1980, 1999), Pick(2000, first_year_ - 2), Pick(last_year_ + 2, 2045)};
    const int year = years[Pick(0, 2)];
    const int month = Pick(1, 12);
    return Prefix(Pick(1, DaysIn(month, year)), month, year) + Text();
  }

  std::string BadDay() {
    const int year = Pick(first_year_, last_year_);
    const Date bad[] = {{30, 2, year}, {31, 2, year}, {31, 4, year}, {31, 6, year},
                        {31, 9, year}, {31, 11, year}, {0, Pick(1, 12), year}, {Pick(32, 99), Pick(1, 12), year}};
    const Date& date = bad[Pick(0, 7)];
    if (date.day == 0) return "00" + Prefix(10, date.month, date.year).substr(2) + Text();
    if (date.day > 31) return std::to_string(date.day) + Prefix(10, date.month, date.year).substr(2) + Text();
    return Prefix(date.day, date.month, date.year) + Text();
  }

  std::mt19937 random_;
  int first_year_;
  int last_year_;
  std::vector<Date> crowded_;
};

// A line as the load reads it: one that happens to be valid UTF-8 with a
// character of more than one byte is taken as typed in a Linux editor.
std::string AsRead(const std::string& text) { return (IsUtf8Text(text) ? TextFromUtf8(text) : text).substr(0, 78); }

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t end = bytes.find("\r\n", at);
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// Drops each dated line that would be a sixth entry on one of its days (a
// yearly line takes a slot in every year of the span).
std::vector<Line> AtMostFiveADay(const std::vector<Line>& lines, int first_year, int last_year) {
  std::map<Date, std::vector<std::string>> days;
  std::vector<Line> kept;
  for (const Line& line : lines) {
    if (line.keep == Keep::kOne) {
      std::vector<Date> taken;
      for (int year = first_year; year <= last_year; ++year) {
        if (line.date.year == -1 ? line.date.day <= DaysIn(line.date.month, year) : line.date.year == year) {
          taken.push_back({line.date.day, line.date.month, year});
        }
      }
      const std::string cut = AsRead(line.text);
      bool room = true;
      for (const Date& date : taken) {
        const std::vector<std::string>& texts = days[date];
        const bool held = std::find(texts.begin(), texts.end(), cut) != texts.end();
        if (!held && texts.size() == 5) room = false;
      }
      if (!room) continue;
      for (const Date& date : taken) {
        std::vector<std::string>& texts = days[date];
        if (std::find(texts.begin(), texts.end(), cut) == texts.end()) texts.push_back(cut);
      }
    }
    kept.push_back(line);
  }
  return kept;
}

using Counts = std::map<std::string, int>;
using Keeps = std::map<std::string, Keep>;

// Every line of `in` is saved as often as its rule wants; no line of the
// save (but its marker) is new.
void ExpectNothingLost(const Counts& in, const Keeps& keep, const std::string& saved) {
  ASSERT_TRUE(saved.ends_with("\r\n<*>\r\n"));
  Counts out;
  const std::vector<std::string> saved_lines = SplitLines(saved);
  for (size_t i = 0; i + 1 < saved_lines.size(); ++i) ++out[saved_lines[i]];
  for (const auto& [text, count] : in) {
    const int wanted = keep.at(text) == Keep::kAll ? count : 1;
    EXPECT_GE(out[text], wanted) << "lost: \"" << Escaped(text) << "\" (" << count << " in the file)";
  }
  for (const auto& [text, count] : out) {
    EXPECT_TRUE(in.contains(text)) << "new: \"" << Escaped(text) << "\"";
  }
}

Counts CountsOf(const std::vector<std::string>& lines) {
  Counts counts;
  for (const std::string& line : lines) {
    if (!line.empty()) ++counts[line];
  }
  return counts;
}

struct Seed {
  uint32_t seed;
  Today today;
  int span_answer;
  int lines;
  bool crowded;  // some days are offered more than five entries
};

constexpr Seed kSeeds[] = {
    {1, {2026, 12, 20}, 2, 4000, true},  {2, {2026, 12, 20}, 3, 4000, false}, {3, {2027, 3, 15}, 4, 6000, true},
    {4, {2027, 3, 15}, 4, 6000, false},  {5, {2028, 7, 1}, 2, 3000, true},    {6, {2026, 1, 31}, 3, 8000, false},
    {7, {2026, 1, 31}, 3, 8000, true},
};

TEST(ScheduleProperty, NoLineIsLostAndTheSaveIsStable) {
  for (const Seed& seed : kSeeds) {
    SCOPED_TRACE("seed " + std::to_string(seed.seed));
    Schedule schedule = MakeSchedule(seed.today, seed.span_answer);
    FileMaker maker(seed.seed, FirstYear(schedule), LastYear(schedule));
    std::vector<Line> file = maker.Make(seed.lines);
    if (!seed.crowded) file = AtMostFiveADay(file, FirstYear(schedule), LastYear(schedule));
    std::vector<std::string> texts;
    Keeps keep;
    for (const Line& line : file) {
      texts.push_back(AsRead(line.text));
      if (!line.text.empty()) keep[texts.back()] = line.keep;
    }

    std::vector<std::string> with_marker;
    for (const Line& line : file) with_marker.push_back(line.text);
    with_marker.push_back("<*>");
    const std::string saved = LoadAndSave(schedule, CrLfLines(with_marker));
    {
      SCOPED_TRACE("first load and save");
      ExpectNothingLost(CountsOf(texts), keep, saved);
    }

    // A day offered more than five lines is filled anew by the order of
    // the saved file, whose first section holds its overflow.
    Schedule again = MakeSchedule(seed.today, seed.span_answer);
    const std::string saved_again = LoadAndSave(again, saved);
    std::vector<std::string> saved_lines = SplitLines(saved);
    saved_lines.pop_back();
    SCOPED_TRACE("second load and save");
    ExpectNothingLost(CountsOf(saved_lines), keep, saved_again);
    if (!seed.crowded) {
      EXPECT_TRUE(saved_again == saved) << "the second save differs";
    }
  }
}

}  // namespace
}  // namespace qel
