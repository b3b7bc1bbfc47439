#pragma once
// The entry sort: orders a list of lines in place by a key cut out of each
// line, emptying duplicates if asked. A shrinking-gap exchange sort whose
// fixed schedule decides which of two equal-keyed lines ends up first.

#include <cstdint>
#include <span>
#include <string>

namespace qel {

// Sorts elements first to last, numbered from 1 (element k is list[k - 1];
// numbers outside the list are brought inside it), ascending by their
// characters start to start + length - 1 (1-based) in capitals. A line
// without a key sorts last. When remove_duplicates is not 0, of two identical
// lines met side by side one is emptied; empty lines end up after every line
// that has a key. Lines are exchanged, never copied; their number stays.
void EntrySort(int16_t first, int16_t last, int16_t start, int16_t length, int16_t remove_duplicates,
               std::span<std::string> list);

}  // namespace qel
