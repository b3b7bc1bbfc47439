#include "calendar/entry_sort.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "screenlib/runtime/rounding.h"

namespace qel {

namespace {

// Lines and their keys, moved together; index 0 is the first line sorted.
class SortTable {
 public:
  SortTable(std::span<std::string> lines, int start, int length, bool remove_duplicates)
      : lines_(lines), remove_duplicates_(remove_duplicates), no_key_(length, '\xFE') {
    keys_.reserve(lines.size());
    for (const std::string& line : lines) {
      std::string key = static_cast<size_t>(start) <= line.size() ? line.substr(start - 1, length) : "";
      for (char& c : key) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      }
      keys_.push_back(key.empty() ? no_key_ : std::move(key));
    }
  }

  int size() const { return static_cast<int>(lines_.size()); }

  // Returns the number of changes.
  int ForwardPass(int gap) {
    int changes = 0;
    for (int j = 0; j + gap < size(); ++j) changes += Visit(j, j + gap, j);
    return changes;
  }

  int BackwardPass(int gap) {
    int changes = 0;
    for (int j = size() - 1; j >= gap; --j) changes += Visit(j - gap, j, j);
    return changes;
  }

 private:
  // Exchanges the pair when out of order; otherwise, when both lines are the
  // same, empties the one the pass stands on. Returns 1 for a change.
  int Visit(int low, int high, int current) {
    // std::string compares bytes as unsigned, a prefix being the smaller.
    if (keys_[low] > keys_[high]) {
      std::swap(keys_[low], keys_[high]);
      std::swap(lines_[low], lines_[high]);
      return 1;
    }
    if (remove_duplicates_ && !lines_[current].empty() && lines_[low] == lines_[high]) {
      lines_[current].clear();
      keys_[current] = no_key_;
      return 1;
    }
    return 0;
  }

  std::span<std::string> lines_;
  std::vector<std::string> keys_;
  bool remove_duplicates_;
  std::string no_key_;  // length copies of 254, after every real key
};

}  // namespace

void EntrySort(int16_t first, int16_t last, int16_t start, int16_t length, int16_t remove_duplicates,
               std::span<std::string> list) {
  const int from = std::max<int>(first, 1);
  const int to = std::min<int>(last, static_cast<int>(list.size()));
  const int n = to - from + 1;
  if (n < 2) return;
  SortTable table(list.subspan(from - 1, n), std::max<int>(start, 1), std::max<int>(length, 0),
                  remove_duplicates != 0);

  int gap = RoundHalfEven(n / 2.0);
  int bound = n;
  const int few = n / 5;
  do {
    const int changes = table.ForwardPass(gap);
    if (changes > few && changes < bound) {
      bound = changes + 1;
      --gap;
    } else {
      gap = gap / 2 + 1;
      bound = n;
    }
  } while (gap > 2);

  while (gap > 1) {
    if (table.ForwardPass(gap) < 5) gap = 1;
  }

  int changes = 10;
  while (changes > 5) changes = table.BackwardPass(1);
  while (changes > 0) changes = table.ForwardPass(1);
}

}  // namespace qel
