#pragma once
// The BIOS keyboard: a buffer of (ASCII, scan code) pairs and the shift-flag
// byte. Terminals report no modifier held alone, so the shift flags are
// those of the key just read. The US layout says which pair a key struck
// with modifiers puts in the buffer.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <utility>

namespace qel {

// Shift-flag bits of the BIOS byte at 0:0417h.
inline constexpr uint8_t kShiftRight = 0x01;
inline constexpr uint8_t kShiftLeft = 0x02;
inline constexpr uint8_t kShiftCtrl = 0x04;
inline constexpr uint8_t kShiftAlt = 0x08;

// Scan codes (set 1) of the US keyboard's keys that type no character of
// their own; the character keys are found from their ASCII code.
inline constexpr uint8_t kScanEsc = 0x01;
inline constexpr uint8_t kScanBackspace = 0x0E;
inline constexpr uint8_t kScanTab = 0x0F;
inline constexpr uint8_t kScanEnter = 0x1C;
inline constexpr uint8_t kScanPadStar = 0x37;
inline constexpr uint8_t kScanF1 = 0x3B;  // F2-F10 follow in order
inline constexpr uint8_t kScanHome = 0x47;
inline constexpr uint8_t kScanUp = 0x48;
inline constexpr uint8_t kScanPageUp = 0x49;
inline constexpr uint8_t kScanPadMinus = 0x4A;
inline constexpr uint8_t kScanLeft = 0x4B;
inline constexpr uint8_t kScanPad5 = 0x4C;
inline constexpr uint8_t kScanRight = 0x4D;
inline constexpr uint8_t kScanPadPlus = 0x4E;
inline constexpr uint8_t kScanEnd = 0x4F;
inline constexpr uint8_t kScanDown = 0x50;
inline constexpr uint8_t kScanPageDown = 0x51;
inline constexpr uint8_t kScanInsert = 0x52;
inline constexpr uint8_t kScanDelete = 0x53;
inline constexpr uint8_t kScanF11 = 0x57;
inline constexpr uint8_t kScanF12 = 0x58;

struct BiosKey {
  uint8_t ascii = 0;  // 0 for an extended key
  uint8_t scan = 0;   // the PC scan code; 0 for a character no key types
  uint8_t shift_flags = 0;

  bool operator==(const BiosKey&) const = default;
};

// A key struck on the keyboard: its scan code and the modifiers held, as
// shift-flag bits (kShiftLeft, kShiftCtrl, kShiftAlt).
struct KeyStroke {
  uint8_t scan = 0;
  uint8_t modifiers = 0;
};

// The pair the BIOS of a US keyboard puts in its buffer for a stroke, with
// the stroke's modifiers as its shift flags. Alt decides before Ctrl and
// Ctrl before Shift, as the BIOS does; extended keys come as 0 and a scan
// code, grey keys as their keypad twins. Nothing when the BIOS gives nothing
// (Ctrl-1, Ctrl-;, a scan code the keyboard lacks).
std::optional<BiosKey> BiosKeyForStroke(const KeyStroke& stroke);

// The keys the enhanced keyboard added beside the keypad's: its Enter and
// its /, whose pairs carry scan code E0h (Alt-, Ctrl-/ their own codes).
enum class GreyKey { kPadEnter, kPadSlash };
BiosKey BiosKeyForGreyKey(GreyKey grey, uint8_t modifiers);

// The stroke that types an ASCII code on the US layout: a printable
// character with Shift where the layout needs it, a control code as its key
// with Ctrl (08h Backspace, 09h Tab, 0Dh Enter and 1Bh Esc as those keys).
// Nothing for a code no key types.
std::optional<KeyStroke> StrokeForAscii(uint8_t ascii);

class Keyboard {
 public:
  // The BIOS's buffer holds 15 keys; a key typed when it is full is dropped
  // and the full hook sounds the PC's short beep.
  static constexpr size_t kCapacity = 15;
  // Pasted keys waiting for room at most; the rest of a paste is dropped.
  static constexpr size_t kPasteCapacity = 1 << 20;

  // A key typed.
  void Push(const BiosKey& key);
  // A key of pasted text: typed only while text is wanted (TextWanted), fed
  // into the buffer as it empties; anywhere else dropped, so that pasted
  // text never acts as keys on a screen that waits for commands.
  void Paste(const BiosKey& key);
  // int 16h: takes one key without waiting; false when the buffer is empty.
  // The shift flags become those of the key taken.
  bool Take(BiosKey& key);
  bool Empty() const { return buffer_.empty() && (pasted_.empty() || text_wanted_ == 0); }
  bool Full() const { return buffer_.size() >= kCapacity; }
  void Clear();
  uint8_t shift_flags() const { return shift_flags_; }
  void set_on_full(std::function<void()> on_full) { on_full_ = std::move(on_full); }

 private:
  friend class TextWanted;
  struct Held {
    BiosKey key;
    bool pasted = false;
  };
  void FeedPasted();
  void DropPasted();

  std::deque<Held> buffer_;      // at most kCapacity keys
  std::deque<BiosKey> pasted_;   // waiting for room in the buffer
  int text_wanted_ = 0;          // TextWanted scopes open
  uint8_t shift_flags_ = 0;
  std::function<void()> on_full_;
};

// While one lives, a line editor or text prompt waits for text: pasted
// text is typed.
class TextWanted {
 public:
  explicit TextWanted(Keyboard& keyboard) : keyboard_(keyboard) { ++keyboard_.text_wanted_; }
  ~TextWanted() { --keyboard_.text_wanted_; }
  TextWanted(const TextWanted&) = delete;
  TextWanted& operator=(const TextWanted&) = delete;

 private:
  Keyboard& keyboard_;
};

}  // namespace qel
