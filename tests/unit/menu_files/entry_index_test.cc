#include "menu/entry_index.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

struct Case {
  unsigned char key;
  int entry;
};

void PrintTo(const Case& c, std::ostream* os) { *os << "key " << static_cast<int>(c.key) << " '" << c.key << "'"; }

class Entries : public testing::TestWithParam<Case> {};

TEST_P(Entries, OfEachSelectionKey) { EXPECT_EQ(EntryIndex(GetParam().key), GetParam().entry); }

INSTANTIATE_TEST_SUITE_P(
    Keys, Entries,
    testing::Values(Case{'*', 0}, Case{'A', 1}, Case{'Q', 17}, Case{'Z', 26}, Case{'0', 27}, Case{'8', 35},
                    Case{'9', 36}, Case{'!', 37}, Case{'@', 38}, Case{'#', 39}, Case{'$', 40}, Case{'%', 41},
                    Case{'^', 42}, Case{'&', 43}, Case{'(', 44}, Case{')', 45}, Case{'-', 46}, Case{'_', 46},
                    Case{'+', 47}, Case{'=', 47}, Case{'\\', 48}, Case{'|', 48}, Case{'`', 49}, Case{'~', 49},
                    Case{'?', 50}, Case{'/', 50}, Case{' ', kNoEntry}, Case{'.', kNoEntry},
                    Case{'<', kNoEntry}, Case{254, kNoEntry}, Case{0, kNoEntry}));

}  // namespace
}  // namespace qel
