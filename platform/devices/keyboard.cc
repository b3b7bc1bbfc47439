#include "platform/devices/keyboard.h"

#include <array>
#include <iterator>

namespace qel {

namespace {

// One entry of the layout: the ASCII code and scan code a key gives in one
// shift state. The BIOS of the enhanced keyboard gives the extended pairs
// (Alt-Tab, Ctrl-Up, F11, ...) with int 16h function 10h; its grey keys'
// E0h is given as 0, as the programs expect of every extended key.
struct Pair {
  int16_t ascii;  // -1: the BIOS gives nothing
  uint8_t scan;   // 0: the key's own scan code
};

constexpr Pair C(int ascii) { return {static_cast<int16_t>(ascii), 0}; }
constexpr Pair X(uint8_t scan) { return {0, scan}; }
constexpr Pair kNo{-1, 0};

struct KeyRow {
  uint8_t scan;
  Pair normal, shift, ctrl, alt;
};

// A letter key: its letter, the capital with Shift, code 1-26 with Ctrl and
// the extended scan code with Alt.
constexpr KeyRow Letter(uint8_t scan, char letter) {
  return {scan, C(letter), C(letter - 0x20), C(letter - 0x60), X(scan)};
}

// The US keyboard, in scan code order.
constexpr KeyRow kUsLayout[] = {
    //  scan  normal    shift     ctrl      alt
    {0x01, C(0x1B), C(0x1B), C(0x1B), X(0x01)},  // Esc
    {0x02, C('1'), C('!'), kNo, X(0x78)},        // 1
    {0x03, C('2'), C('@'), C(0x00), X(0x79)},    // 2
    {0x04, C('3'), C('#'), kNo, X(0x7A)},        // 3
    {0x05, C('4'), C('$'), kNo, X(0x7B)},        // 4
    {0x06, C('5'), C('%'), kNo, X(0x7C)},        // 5
    {0x07, C('6'), C('^'), C(0x1E), X(0x7D)},    // 6
    {0x08, C('7'), C('&'), kNo, X(0x7E)},        // 7
    {0x09, C('8'), C('*'), kNo, X(0x7F)},        // 8
    {0x0A, C('9'), C('('), kNo, X(0x80)},        // 9
    {0x0B, C('0'), C(')'), kNo, X(0x81)},        // 0
    {0x0C, C('-'), C('_'), C(0x1F), X(0x82)},    // -
    {0x0D, C('='), C('+'), kNo, X(0x83)},        // =
    {0x0E, C(0x08), C(0x08), C(0x7F), X(0x0E)},  // Backspace
    {0x0F, C(0x09), X(0x0F), X(0x94), X(0xA5)},  // Tab
    Letter(0x10, 'q'),                           // Q
    Letter(0x11, 'w'),                           // W
    Letter(0x12, 'e'),                           // E
    Letter(0x13, 'r'),                           // R
    Letter(0x14, 't'),                           // T
    Letter(0x15, 'y'),                           // Y
    Letter(0x16, 'u'),                           // U
    Letter(0x17, 'i'),                           // I
    Letter(0x18, 'o'),                           // O
    Letter(0x19, 'p'),                           // P
    {0x1A, C('['), C('{'), C(0x1B), X(0x1A)},    // [
    {0x1B, C(']'), C('}'), C(0x1D), X(0x1B)},    // ]
    {0x1C, C(0x0D), C(0x0D), C(0x0A), X(0x1C)},  // Enter
    Letter(0x1E, 'a'),                           // A
    Letter(0x1F, 's'),                           // S
    Letter(0x20, 'd'),                           // D
    Letter(0x21, 'f'),                           // F
    Letter(0x22, 'g'),                           // G
    Letter(0x23, 'h'),                           // H
    Letter(0x24, 'j'),                           // J
    Letter(0x25, 'k'),                           // K
    Letter(0x26, 'l'),                           // L
    {0x27, C(';'), C(':'), kNo, X(0x27)},        // ;
    {0x28, C('\''), C('"'), kNo, X(0x28)},       // '
    {0x29, C('`'), C('~'), kNo, X(0x29)},        // `
    {0x2B, C('\\'), C('|'), C(0x1C), X(0x2B)},   // backslash
    Letter(0x2C, 'z'),                           // Z
    Letter(0x2D, 'x'),                           // X
    Letter(0x2E, 'c'),                           // C
    Letter(0x2F, 'v'),                           // V
    Letter(0x30, 'b'),                           // B
    Letter(0x31, 'n'),                           // N
    Letter(0x32, 'm'),                           // M
    {0x33, C(','), C('<'), kNo, X(0x33)},        // ,
    {0x34, C('.'), C('>'), kNo, X(0x34)},        // .
    {0x35, C('/'), C('?'), kNo, X(0x35)},        // /
    {0x37, C('*'), C('*'), X(0x96), X(0x37)},    // keypad *
    {0x39, C(' '), C(' '), C(' '), C(' ')},      // Space
    {0x3B, X(0x3B), X(0x54), X(0x5E), X(0x68)},  // F1
    {0x3C, X(0x3C), X(0x55), X(0x5F), X(0x69)},  // F2
    {0x3D, X(0x3D), X(0x56), X(0x60), X(0x6A)},  // F3
    {0x3E, X(0x3E), X(0x57), X(0x61), X(0x6B)},  // F4
    {0x3F, X(0x3F), X(0x58), X(0x62), X(0x6C)},  // F5
    {0x40, X(0x40), X(0x59), X(0x63), X(0x6D)},  // F6
    {0x41, X(0x41), X(0x5A), X(0x64), X(0x6E)},  // F7
    {0x42, X(0x42), X(0x5B), X(0x65), X(0x6F)},  // F8
    {0x43, X(0x43), X(0x5C), X(0x66), X(0x70)},  // F9
    {0x44, X(0x44), X(0x5D), X(0x67), X(0x71)},  // F10
    {0x47, X(0x47), X(0x47), X(0x77), X(0x97)},  // Home
    {0x48, X(0x48), X(0x48), X(0x8D), X(0x98)},  // Up
    {0x49, X(0x49), X(0x49), X(0x84), X(0x99)},  // Page Up
    {0x4A, C('-'), C('-'), X(0x8E), X(0x4A)},    // keypad -
    {0x4B, X(0x4B), X(0x4B), X(0x73), X(0x9B)},  // Left
    {0x4C, X(0x4C), C('5'), X(0x8F), kNo},       // keypad 5, NumLock off
    {0x4D, X(0x4D), X(0x4D), X(0x74), X(0x9D)},  // Right
    {0x4E, C('+'), C('+'), X(0x90), X(0x4E)},    // keypad +
    {0x4F, X(0x4F), X(0x4F), X(0x75), X(0x9F)},  // End
    {0x50, X(0x50), X(0x50), X(0x91), X(0xA0)},  // Down
    {0x51, X(0x51), X(0x51), X(0x76), X(0xA1)},  // Page Down
    {0x52, X(0x52), X(0x52), X(0x92), X(0xA2)},  // Insert
    {0x53, X(0x53), X(0x53), X(0x93), X(0xA3)},  // Delete
    {0x57, X(0x85), X(0x87), X(0x89), X(0x8B)},  // F11
    {0x58, X(0x86), X(0x88), X(0x8A), X(0x8C)},  // F12
};
static_assert(std::size(kUsLayout) == 78, "one row per key of the US keyboard");

constexpr size_t kScanLimit = 0x59;  // above F12's scan code

// The row of each scan code, -1 where the keyboard has no such key.
constexpr auto kRowOfScan = [] {
  std::array<int8_t, kScanLimit> rows{};
  rows.fill(-1);
  for (size_t i = 0; i < std::size(kUsLayout); ++i) rows[kUsLayout[i].scan] = static_cast<int8_t>(i);
  return rows;
}();

struct AsciiStroke {
  bool typed = false;
  KeyStroke stroke;
};

// The first stroke in layout order that gives each ASCII code, so that the
// main keys win over the keypad and Backspace, Tab, Enter and Esc over
// Ctrl-H, Ctrl-I, Ctrl-M and Ctrl-[.
constexpr auto kStrokeOfAscii = [] {
  std::array<AsciiStroke, 128> strokes{};
  for (const KeyRow& row : kUsLayout) {
    const std::pair<Pair, uint8_t> states[] = {
        {row.normal, 0}, {row.shift, kShiftLeft}, {row.ctrl, kShiftCtrl}};
    for (const auto& [pair, modifiers] : states) {
      // Extended pairs type no character; Ctrl-2 types NUL.
      if (pair.ascii < 0 || pair.scan != 0) continue;
      AsciiStroke& entry = strokes[static_cast<size_t>(pair.ascii)];
      if (!entry.typed) entry = {true, {row.scan, modifiers}};
    }
  }
  return strokes;
}();

}  // namespace

std::optional<BiosKey> BiosKeyForStroke(const KeyStroke& stroke) {
  if (stroke.scan >= kScanLimit || kRowOfScan[stroke.scan] < 0) return std::nullopt;
  const KeyRow& row = kUsLayout[kRowOfScan[stroke.scan]];
  const uint8_t mods = stroke.modifiers;
  const Pair& pair = (mods & kShiftAlt)                   ? row.alt
                     : (mods & kShiftCtrl)                ? row.ctrl
                     : (mods & (kShiftLeft | kShiftRight)) ? row.shift
                                                           : row.normal;
  if (pair.ascii < 0) return std::nullopt;
  return BiosKey{static_cast<uint8_t>(pair.ascii), pair.scan != 0 ? pair.scan : row.scan, mods};
}

BiosKey BiosKeyForGreyKey(GreyKey grey, uint8_t modifiers) {
  // The enhanced keyboard's keypad Enter and keypad /, marked by scan E0h.
  constexpr uint8_t kGrey = 0xE0;
  const bool enter = grey == GreyKey::kPadEnter;
  if (modifiers & kShiftAlt) return BiosKey{0, static_cast<uint8_t>(enter ? 0xA6 : 0xA4), modifiers};
  if (modifiers & kShiftCtrl) {
    return enter ? BiosKey{0x0A, kGrey, modifiers} : BiosKey{0, 0x95, modifiers};
  }
  return BiosKey{static_cast<uint8_t>(enter ? 0x0D : '/'), kGrey, modifiers};
}

std::optional<KeyStroke> StrokeForAscii(uint8_t ascii) {
  if (ascii >= kStrokeOfAscii.size() || !kStrokeOfAscii[ascii].typed) return std::nullopt;
  return kStrokeOfAscii[ascii].stroke;
}

void Keyboard::Push(const BiosKey& key) {
  if (text_wanted_ == 0) DropPasted();
  if (Full()) {
    if (on_full_) on_full_();
    return;
  }
  buffer_.push_back({key, false});
}

void Keyboard::Paste(const BiosKey& key) {
  if (text_wanted_ == 0 || pasted_.size() >= kPasteCapacity) return;
  pasted_.push_back(key);
  FeedPasted();
}

bool Keyboard::Take(BiosKey& key) {
  FeedPasted();
  // Pasted keys left when the text prompt has gone are no one's.
  if (text_wanted_ == 0) DropPasted();
  if (buffer_.empty()) return false;
  key = buffer_.front().key;
  buffer_.pop_front();
  shift_flags_ = key.shift_flags;
  FeedPasted();
  return true;
}

void Keyboard::Clear() {
  buffer_.clear();
  pasted_.clear();
}

void Keyboard::FeedPasted() {
  if (text_wanted_ == 0) return;
  while (!pasted_.empty() && !Full()) {
    buffer_.push_back({pasted_.front(), true});
    pasted_.pop_front();
  }
}

void Keyboard::DropPasted() {
  pasted_.clear();
  std::erase_if(buffer_, [](const Held& held) { return held.pasted; });
}

}  // namespace qel
