// The list editor's rules that the screens' own tests leave open: which
// codes search by letter, whether Down goes over empty lines, a full list
// at its capacity and the fewest lines Delete leaves. Each pair of cases
// differs in that one rule.

#include "screenlib/lists/list_editor.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "screenlib/input/key_codes.h"
#include "tests/support/case_names.h"

namespace qel {
namespace {

// Positions 1 to the count, the place after the last open for typing.
constexpr ListRules kTypingList = {.end = ListEnd::kTypingPlace, .first = 1, .home = 1, .wrap_after = 0,
                                   .capacity = 8, .removes_above = 2, .first_letter = 33};
// Positions 2 to the end line "<END>".
constexpr ListRules kEndLineList = {.end = ListEnd::kEndLine, .first = 2, .home = 2, .wrap_after = 2,
                                    .capacity = 8, .removes_above = 2, .first_letter = 33, .insert_is_change = true};

// One list, the keys pressed on it and the state they must leave. The default of want_removed is
// the text KeysOnTheList puts in the removed line beforehand, so a case names it only when a key
// replaces it.
struct Case {
  const char* name;
  ListRules rules;
  std::vector<std::string> lines;  // from position 0; the rest up to the capacity empty
  int current;
  std::vector<int16_t> keys;
  std::vector<std::string> want_lines;
  int want_current;
  int want_changes;
  std::string want_removed = "Removed before";
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The upper-case form is set only for codes 27 to 126. Other codes keep KeyEvent's own value, and
// none of them reaches std::toupper, which is undefined for most negative numbers.
KeyEvent Key(int16_t code) {
  KeyEvent key;
  key.code = code;
  if (code > 26 && code < 127) key.upper = static_cast<int16_t>(std::toupper(code));
  return key;
}

// The rules come by value, so the shared constants stay as they are. The change is a plain
// function pointer, so a lambda given here can't capture anything.
ListRules With(ListRules rules, void (*change)(ListRules&)) {
  change(rules);
  return rules;
}

class ListEditorRules : public testing::TestWithParam<Case> {};

TEST_P(ListEditorRules, KeysOnTheList) {
  const Case& c = GetParam();
  std::vector<std::string> lines = c.lines;
  lines.resize(static_cast<size_t>(c.rules.capacity) + 1);
  // Taken from the case's own lines, since the working copy is already padded: kCards has 6 lines
  // and gives 5, while its copy has 9.
  int16_t end = static_cast<int16_t>(c.lines.size() - 1);
  std::string removed = "Removed before";
  int changes = 0;
  LineList list = {
      .lines = lines,
      .end = end,
      .current = c.current,
      .removed = removed,
      .store = [&lines](int position, std::string text) { lines[static_cast<size_t>(position)] = std::move(text); },
      .count_change = [&changes] { ++changes; },
  };
  for (const int16_t code : c.keys) {
    SettleList(list, c.rules);
    ActOnListKey(list, c.rules, Key(code));
  }
  // Settled once more, so that the last key's effect on the current line is compared in the same
  // state that a next key would meet.
  SettleList(list, c.rules);
  // The end moves with the keys, so it bounds the comparison: two insertions into kCards take it
  // from 5 to 7 and 8 lines are compared, without the padding.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + end + 1), c.want_lines);
  EXPECT_EQ(list.current, c.want_current);
  EXPECT_EQ(changes, c.want_changes);
  EXPECT_EQ(removed, c.want_removed);
}

const std::vector<std::string> kNotes = {"", "Alpha", " indented", "Beta"};
const std::vector<std::string> kCards = {"", "", "Head", "", "Card", "<END>"};
const std::vector<std::string> kFullCards = {"", "", "Head", "", "Card", "Cord", "Ward", "Word", "<END>"};

// Insert on kCards opens an empty line at 4, and Ctrl-R then puts the removed text there, so
// "Card" ends at 6 and two changes are counted. In kFullCards the end line already stands at 8,
// the capacity, and both keys do nothing. Delete needs the end above removes_above: 5 is above 2,
// but not above 5.
INSTANTIATE_TEST_SUITE_P(
    Rules, ListEditorRules,
    testing::Values(
        Case{"a blank finds a line from code 32", With(kTypingList, [](ListRules& r) { r.first_letter = 32; }),
             kNotes, 1, {' '}, kNotes, 2, 0},
        Case{"a blank does nothing from code 33", kTypingList, kNotes, 1, {' '}, kNotes, 1, 0},
        Case{"Down stops on an empty line", kEndLineList, kCards, 2, {kKeyDown}, kCards, 3, 0},
        Case{"Down goes on over empty lines", With(kEndLineList, [](ListRules& r) { r.down_skips_empty = true; }),
             kCards, 2, {kKeyDown}, kCards, 4, 0},
        Case{"Insert and Ctrl-R below the capacity", kEndLineList, kCards, 4, {kKeyInsert, kKeyCtrlR},
             {"", "", "Head", "", "Removed before", "", "Card", "<END>"}, 4, 2},
        Case{"Insert and Ctrl-R at the capacity", kEndLineList, kFullCards, 4, {kKeyInsert, kKeyCtrlR}, kFullCards,
             4, 0},
        Case{"Delete above the fewest lines", kEndLineList, kCards, 4, {kKeyDelete},
             {"", "", "Head", "", "<END>"}, 3, 1, "Card"},
        Case{"Delete at the fewest lines only copies", With(kEndLineList, [](ListRules& r) { r.removes_above = 5; }),
             kCards, 4, {kKeyDelete}, kCards, 4, 0, "Card"}),
    testing_support::CaseName());

}  // namespace
}  // namespace qel
