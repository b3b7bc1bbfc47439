// The entry store's slots made a month at a time: what reads as free, what
// a store makes, and copies that share nothing.

#include "calendar/slot_table.h"

#include <gtest/gtest.h>

namespace qel {
namespace {

constexpr size_t kPerMonth = 155;

TEST(SlotTable, MonthsNotMadeReadFreeAndAStoreMakesOnlyItsMonth) {
  SlotTable table(kPerMonth);
  table.Assign(3 * kPerMonth);
  EXPECT_EQ(table.size(), 3 * kPerMonth);
  table.Place(kPerMonth + 7) = "21DEC26  Dentist";
  EXPECT_EQ(table[kPerMonth + 7], "21DEC26  Dentist");
  for (const size_t free : {size_t{0}, kPerMonth - 1, kPerMonth, kPerMonth + 8, 2 * kPerMonth, 3 * kPerMonth - 1}) {
    EXPECT_EQ(table[free], "") << free;
  }
  // Assign frees every slot again.
  table.Assign(3 * kPerMonth);
  EXPECT_EQ(table[kPerMonth + 7], "");
}

TEST(SlotTable, ACopySharesNoSlot) {
  SlotTable table(kPerMonth);
  table.Assign(2 * kPerMonth);
  table.Place(3) = "mine";
  SlotTable copy = table;
  copy.Place(3) = "the copy's";
  copy.Place(kPerMonth) = "a month only the copy has";
  EXPECT_EQ(table[3], "mine");
  EXPECT_EQ(table[kPerMonth], "");
  SlotTable assigned(kPerMonth);
  assigned = copy;
  copy.Place(3) = "changed again";
  EXPECT_EQ(assigned[3], "the copy's");
  EXPECT_EQ(assigned[kPerMonth], "a month only the copy has");
}

}  // namespace
}  // namespace qel
