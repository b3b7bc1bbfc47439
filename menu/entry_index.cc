#include "menu/entry_index.h"

namespace qel {
namespace {

constexpr std::array<unsigned char, 256> MakeEntryTable() {
  std::array<unsigned char, 256> table{};
  table.fill(kNoEntry);
  for (int entry = 0; entry < kEntryCount; ++entry) {
    for (const char key : kEntryKeys[entry]) table[static_cast<unsigned char>(key)] = entry;
  }
  return table;
}

constexpr std::array<unsigned char, 256> kEntryOfKey = MakeEntryTable();

static_assert(kEntryOfKey['A'] == 1 && kEntryOfKey['Z'] == 26, "A-Z: character code - 64");
static_assert(kEntryOfKey['0'] == 27 && kEntryOfKey['9'] == 36, "0-9: character code - 21");
static_assert(kEntryOfKey['_'] == 46 && kEntryOfKey['~'] == 49 && kEntryOfKey['/'] == 50);

}  // namespace

int EntryIndex(unsigned char key) { return kEntryOfKey[key]; }

}  // namespace qel
