/*
 * Checks EntrySort, which sorts a range of lines in place by a key cut from each line and, when
 * asked, empties duplicates while the list keeps its size. A table and a golden file pin exact
 * results, including the order of different lines with equal keys. Random lists are judged against
 * KeyOf and Counts, which work out keys and line counts without calling EntrySort. Each test
 * builds its own lists, so the tests can run in any order.
 */
#include "calendar/entry_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace qel {
namespace {

using Lines = std::vector<std::string>;

struct Case {
  const char* name;
  Lines input;
  int16_t start;
  int16_t length;
  int16_t remove_duplicates;
  Lines expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case;
// otherwise a failing case is shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name << ": key " << c.start << "+" << c.length << (c.remove_duplicates ? ", without duplicates" : "")
      << " of {";
  for (const std::string& line : c.input) *os << " \"" << line << "\"";
  *os << " }";
}

// The day display's key: the year field, the two blank columns and the first
// five characters of the text.
constexpr int16_t kDayStart = 6;
// Two for the year, two blanks and five of text make 9: "05JAN91  14:00 Dentist" has the key "91
// 14:00".
constexpr int16_t kDayLength = 9;

// Tie rows depend on the order of swaps. For a0 b1 a2 a3 a4, gap 2 swaps b1 with a3, then gap 1
// swaps b1 with a4, giving a0 a3 a2 a4 b1. Starting with gap 3 would swap b1 with a4 at once and
// leave a0 a4 a2 a3 b1.
const Case kCases[] = {
    {"one line", {"b"}, 1, 1, 1, {"b"}},
    {"two identical lines", {"05JAN91  Dentist", "05JAN91  Dentist"}, kDayStart, kDayLength, 1,
     {"05JAN91  Dentist", ""}},
    {"identical lines kept when asked", {"x", "x"}, 1, 1, 0, {"x", "x"}},
    {"yearly first, then by time",
     {"05JAN91  14:00 Dentist", "05JAN91  08:30 Bus", "05JAN    Birthday"}, kDayStart, kDayLength, 1,
     {"05JAN    Birthday", "05JAN91  08:30 Bus", "05JAN91  14:00 Dentist"}},
    {"short line has no key and goes last", {"05JAN", "05JAN91  08:30 Bus", "05JAN91  "}, kDayStart,
     kDayLength, 1, {"05JAN91  ", "05JAN91  08:30 Bus", "05JAN"}},
    {"empty lines last", {"", "b", "", "a"}, 1, 1, 0, {"a", "b", "", ""}},
    {"a prefix is the smaller key", {"abc", "ab", "abd"}, 1, 3, 0, {"ab", "abc", "abd"}},
    {"keys compare as bytes", {"\xB0", "z", "\x01"}, 1, 1, 0, {"\x01", "z", "\xB0"}},
    {"letter case no duplicate", {"05JAN91  LUNCH", "05JAN91  lunch"}, kDayStart, kDayLength, 1,
     {"05JAN91  LUNCH", "05JAN91  lunch"}},
    // Ties: the schedule decides.
    {"gap 2 first for three lines", {"b1", "a1", "a2"}, 1, 1, 0, {"a2", "a1", "b1"}},
    {"gap 2, not 3, for five lines", {"a0", "b1", "a2", "a3", "a4"}, 1, 1, 0, {"a0", "a3", "a2", "a4", "b1"}},
    {"gap shrinks by one while changes fall",
     {"a0", "b1", "b2", "b3", "a4", "b5", "a6", "a7", "a8", "a9"}, 1, 1, 0,
     {"a0", "a6", "a7", "a8", "a4", "a9", "b1", "b2", "b3", "b5"}},
};

class EntrySortCases : public testing::TestWithParam<Case> {};

TEST_P(EntrySortCases, Sorts) {
  Lines lines = GetParam().input;
  EntrySort(1, static_cast<int16_t>(lines.size()), GetParam().start, GetParam().length,
            GetParam().remove_duplicates, lines);
  EXPECT_EQ(lines, GetParam().expected);
}

// With no name generator the tests are numbered by table position, so a row put in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Rules, EntrySortCases, testing::ValuesIn(kCases));

// Empty fields are kept, since empty lines count in a sort: "a||b" gives "a", "", "b", and an
// empty string gives one empty line.
Lines SplitLines(const std::string& joined) {
  Lines lines;
  size_t from = 0;
  for (size_t bar; (bar = joined.find('|', from)) != std::string::npos; from = bar + 1) {
    lines.push_back(joined.substr(from, bar - from));
  }
  lines.push_back(joined.substr(from));
  return lines;
}

// Lists of 2-60 lines with many equal keys, in the order worked out apart
// from this code by tests/tools/entry_sort_golden.py: any change to the gap
// schedule or the pass counts reorders some of them.
TEST(EntrySort, EqualKeysEndInTheWorkedOutOrder) {
  std::ifstream golden(std::string(QEL_FIXTURES) + "/entry_sort_golden.txt");
  ASSERT_TRUE(golden.is_open());
  int cases = 0;
  std::string header, before, after;
  // A record is three lines: the numbers, the list before and the list after. An incomplete last
  // record ends the loop quietly, and the count after the loop catches that.
  while (std::getline(golden, header) && std::getline(golden, before) && std::getline(golden, after)) {
    int start = 0, length = 0, remove = 0;
    ASSERT_EQ(std::sscanf(header.c_str(), "%d %d %d", &start, &length, &remove), 3) << header;
    Lines lines = SplitLines(before);
    EntrySort(1, static_cast<int16_t>(lines.size()), static_cast<int16_t>(start), static_cast<int16_t>(length),
              static_cast<int16_t>(remove), lines);
    EXPECT_EQ(lines, SplitLines(after)) << "case " << cases + 1 << ", " << lines.size() << " lines: " << before;
    ++cases;
  }
  EXPECT_EQ(cases, 59 * 3);
}

// Positions count from 1 and the last is included: 2 to 4 covers d, c, b. The outer lines would
// move in a full sort, so they show a range that is too wide.
TEST(EntrySort, SortsOnlyFirstToLast) {
  Lines lines = {"", "d", "c", "b", "a", "0"};
  EntrySort(2, 4, 1, 1, 0, lines);
  EXPECT_EQ(lines, (Lines{"", "b", "c", "d", "a", "0"}));
}

// The first call must act as 1 to 3 with key start 1. The second has its first position after its
// last and a negative length, and must leave the sorted list as it is.
TEST(EntrySort, NumbersOutsideTheListAreBroughtIn) {
  Lines lines = {"c", "b", "a"};
  EntrySort(-5, 300, 0, 1, 0, lines);
  EXPECT_EQ(lines, (Lines{"a", "b", "c"}));
  EntrySort(2, 1, 1, -4, 1, lines);
  EXPECT_EQ(lines, (Lines{"a", "b", "c"}));
}

// Reference key: the characters start to start + length - 1 in capitals, or
// length copies of 254 when there are none.
std::string KeyOf(const std::string& line, int start, int length) {
  // The test on start also keeps substr from throwing on short lines. A line that ends inside the
  // key gives a shorter key, which compares as smaller than its extensions.
  std::string key = static_cast<size_t>(start) <= line.size() ? line.substr(start - 1, length) : "";
  std::transform(key.begin(), key.end(), key.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
  // std::string compares chars as unsigned, so 254 sorts after the other bytes used here, 0xB0
  // included.
  return key.empty() ? std::string(length, '\xFE') : key;
}

// Empty lines are left out because removing duplicates creates them. The map's byte order also
// serves as the expected order in RandomListsLoseEveryDuplicate.
std::map<std::string, int> Counts(const Lines& lines) {
  std::map<std::string, int> counts;
  for (const std::string& line : lines) {
    if (!line.empty()) ++counts[line];
  }
  return counts;
}

// Both limits are included and both ranges start at 0, so empty lists and empty lines occur too.
// The alphabet must not be empty, or its size minus 1 wraps around.
Lines RandomLines(std::mt19937& random, const std::string& alphabet, int max_count, int max_length) {
  Lines lines(std::uniform_int_distribution<int>(0, max_count)(random));
  for (std::string& line : lines) {
    line.resize(std::uniform_int_distribution<int>(0, max_length)(random));
    for (char& c : line) c = alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(random)];
  }
  return lines;
}

std::string Shown(const Lines& lines) {
  std::string out;
  for (const std::string& line : lines) out += "\"" + line + "\" ";
  return out;
}

// Any key, any letter case: ascending keys; without duplicate removal the
// same lines; with it, every line kept at least once, nothing new, no two
// identical lines side by side, and empty lines after every line with a key.
TEST(EntrySort, RandomListsAscendByKey) {
  std::mt19937 random(1991);
  for (int round = 0; round < 3000; ++round) {
    const Lines input = RandomLines(random, "aAbB 0\xB0", 80, 12);
    const int start = std::uniform_int_distribution<int>(1, 6)(random);
    const int length = std::uniform_int_distribution<int>(1, 9)(random);
    const bool remove = round % 2 == 1;
    Lines lines = input;
    EntrySort(1, static_cast<int16_t>(lines.size()), static_cast<int16_t>(start), static_cast<int16_t>(length),
              remove, lines);
    SCOPED_TRACE("key " + std::to_string(start) + "+" + std::to_string(length) + (remove ? " without duplicates" : "") +
                 " of " + Shown(input));

    ASSERT_EQ(lines.size(), input.size());
    for (size_t i = 1; i < lines.size(); ++i) {
      ASSERT_LE(KeyOf(lines[i - 1], start, length), KeyOf(lines[i], start, length)) << "at " << i;
    }
    const auto before = Counts(input);
    const auto after = Counts(lines);
    if (!remove) {
      ASSERT_EQ(after, before);
      continue;
    }
    // A count above one is allowed: identical lines may both stay when a different line with an
    // equal key stands between them.
    for (const auto& [line, count] : before) {
      ASSERT_TRUE(after.contains(line)) << line;
      ASSERT_LE(after.at(line), count) << line;
    }
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 1; i < lines.size(); ++i) {
      ASSERT_FALSE(!lines[i].empty() && lines[i] == lines[i - 1]) << "at " << i;
    }
    // Lines too short to have a key tie with empty ones, so they may follow an empty line.
    const auto first_empty = std::find(lines.begin(), lines.end(), std::string());
    for (auto it = first_empty; it != lines.end(); ++it) {
      ASSERT_EQ(KeyOf(*it, start, length), std::string(length, '\xFE')) << "a keyed line after an empty one";
    }
  }
}

// When the key is the whole line in one letter case, equal keys are identical
// lines: the result is each line once, in order, then the emptied ones.
TEST(EntrySort, RandomListsLoseEveryDuplicate) {
  std::mt19937 random(2024);
  for (int round = 0; round < 3000; ++round) {
    const Lines input = RandomLines(random, "AB1 ", 80, 4);
    Lines lines = input;
    EntrySort(1, static_cast<int16_t>(lines.size()), 1, 4, 1, lines);

    Lines expected;
    for (const auto& [line, count] : Counts(input)) expected.push_back(line);
    // Pads with empty lines for the removed duplicates and those empty from the start: B, "", A, B
    // must become A, B, "", "".
    expected.resize(input.size());
    ASSERT_EQ(lines, expected) << "of " << Shown(input);
  }
}

}  // namespace
}  // namespace qel
