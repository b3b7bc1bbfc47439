#pragma once
// The BIOS keyboard: a buffer of (ASCII, scan code) pairs and the shift-flag
// byte. Terminals report no modifier held alone, so the shift flags are
// those of the key just read.

#include <cstdint>
#include <deque>

namespace qel {

// Shift-flag bits of the BIOS byte at 0:0417h.
inline constexpr uint8_t kShiftRight = 0x01;
inline constexpr uint8_t kShiftLeft = 0x02;
inline constexpr uint8_t kShiftCtrl = 0x04;
inline constexpr uint8_t kShiftAlt = 0x08;

struct BiosKey {
  uint8_t ascii = 0;  // 0 for an extended key
  uint8_t scan = 0;   // the PC scan code
  uint8_t shift_flags = 0;
};

class Keyboard {
 public:
  void Push(const BiosKey& key);
  // int 16h: takes one key without waiting; false when the buffer is empty.
  bool Take(BiosKey& key);
  bool Empty() const { return buffer_.empty(); }
  void Clear() { buffer_.clear(); }
  uint8_t shift_flags() const { return shift_flags_; }

 private:
  std::deque<BiosKey> buffer_;
  uint8_t shift_flags_ = 0;
};

}  // namespace qel
