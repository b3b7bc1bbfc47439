/*
 * Checks which menu entry a key byte stands for, and that other bytes give kNoEntry. EveryKey
 * builds the list of pairs, and the parameterised suite makes a test of its own from each pair.
 */
#include "menu/entry_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qel {
namespace {

struct Case {
  unsigned char key;
  int entry;
};

void PrintTo(const Case& c, std::ostream* os) { *os << "key " << static_cast<int>(c.key) << " '" << c.key << "'"; }

class Entries : public testing::TestWithParam<Case> {};

TEST_P(Entries, OfEachSelectionKey) { EXPECT_EQ(EntryIndex(GetParam().key), GetParam().entry); }

// Every selection key: entries 0-45 one key each, 46-50 two.
std::vector<Case> EveryKey() {
  std::vector<Case> cases;
  const std::string single = "*ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!@#$%^&()";
  // The position in the string is the entry number: * is 0, A is 1, the digit 0 is 27 and ! is 37.
  for (size_t i = 0; i < single.size(); ++i) {
    cases.push_back({static_cast<unsigned char>(single[i]), static_cast<int>(i)});
  }
  const char* pairs[] = {"-_", "+=", "\\|", "`~", "?/"};
  for (int i = 0; i < 5; ++i) {
    for (const char key : std::string(pairs[i])) cases.push_back({static_cast<unsigned char>(key), 46 + i});
  }
  // Lower-case letters have no entry, so a typed letter must be upper-cased before the lookup.
  for (const unsigned char other : {' ', '.', '<', '>', ',', '[', ']', ';', '\'', '"', 'a', 'z', '{'}) {
    cases.push_back({other, kNoEntry});
  }
  cases.push_back({254, kNoEntry});
  cases.push_back({0, kNoEntry});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Keys, Entries, testing::ValuesIn(EveryKey()));

}  // namespace
}  // namespace qel
