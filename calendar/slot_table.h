#pragma once
// The entry store's slots, a month's places at a time: a month's slots are
// made when the first text is stored in it, so the store a start builds
// touches only the months its file fills. A slot of a month not made reads
// as free ("").

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class SlotTable {
 public:
  explicit SlotTable(size_t slots_per_month) : per_month_(slots_per_month) {}
  SlotTable(const SlotTable& other) : per_month_(other.per_month_), size_(other.size_) { CopyMonths(other); }
  SlotTable& operator=(const SlotTable& other) {
    if (this != &other) {
      per_month_ = other.per_month_;
      size_ = other.size_;
      CopyMonths(other);
    }
    return *this;
  }
  SlotTable(SlotTable&&) noexcept = default;
  SlotTable& operator=(SlotTable&&) noexcept = default;

  // `slots` free slots, whole months of them.
  void Assign(size_t slots) {
    months_.clear();
    months_.resize((slots + per_month_ - 1) / per_month_);
    size_ = slots;
  }
  size_t size() const { return size_; }
  const std::string& operator[](size_t index) const {
    const std::unique_ptr<std::string[]>& month = months_[index / per_month_];
    return month ? month[index % per_month_] : Free();
  }
  // The slot to store a text in; its month is made if it was not.
  std::string& Place(size_t index) {
    std::unique_ptr<std::string[]>& month = months_[index / per_month_];
    if (!month) month = std::make_unique<std::string[]>(per_month_);
    return month[index % per_month_];
  }

 private:
  static const std::string& Free() {
    static const std::string free;
    return free;
  }
  void CopyMonths(const SlotTable& other) {
    months_.clear();
    months_.resize(other.months_.size());
    for (size_t m = 0; m < months_.size(); ++m) {
      if (!other.months_[m]) continue;
      months_[m] = std::make_unique<std::string[]>(per_month_);
      for (size_t i = 0; i < per_month_; ++i) months_[m][i] = other.months_[m][i];
    }
  }

  size_t per_month_;
  size_t size_ = 0;
  std::vector<std::unique_ptr<std::string[]>> months_;
};

}  // namespace qel
