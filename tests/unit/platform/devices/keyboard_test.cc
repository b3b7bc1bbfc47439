// The BIOS keyboard buffer and the US layout behind it.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/devices/keyboard.h"
#include "tests/support/key_printers.h"

namespace qel {
namespace {

TEST(Keyboard, TakesKeysInOrderWithTheirShiftFlags) {
  Keyboard keyboard;
  keyboard.Push({0x05, 0x12, kShiftCtrl});
  keyboard.Push({'a', 0x1E, 0});
  BiosKey key;
  ASSERT_TRUE(keyboard.Take(key));
  EXPECT_EQ(key, (BiosKey{0x05, 0x12, kShiftCtrl}));
  EXPECT_EQ(keyboard.shift_flags(), kShiftCtrl);
  ASSERT_TRUE(keyboard.Take(key));
  EXPECT_EQ(key, (BiosKey{'a', 0x1E, 0}));
  EXPECT_EQ(keyboard.shift_flags(), 0);
  EXPECT_TRUE(keyboard.Empty());
}

TEST(Keyboard, AnEmptyBufferKeepsTheLastKeysFlags) {
  Keyboard keyboard;
  keyboard.Push({0, 0x1E, kShiftAlt});
  BiosKey key;
  ASSERT_TRUE(keyboard.Take(key));
  EXPECT_FALSE(keyboard.Take(key));
  EXPECT_EQ(keyboard.shift_flags(), kShiftAlt);
}

TEST(Keyboard, KeysBeyondTheBufferAreDroppedNotTheFirst) {
  Keyboard keyboard;
  int beeps = 0;
  keyboard.set_on_full([&] { ++beeps; });
  const size_t pushed = Keyboard::kCapacity + 100;
  for (size_t i = 0; i < pushed; ++i) keyboard.Push({static_cast<uint8_t>(i), 0, 0});
  BiosKey key;
  size_t taken = 0;
  while (keyboard.Take(key)) {
    EXPECT_EQ(key.ascii, static_cast<uint8_t>(taken));
    ++taken;
  }
  EXPECT_EQ(taken, Keyboard::kCapacity);
  EXPECT_EQ(Keyboard::kCapacity, 15u) << "a PC's BIOS buffer";
  EXPECT_EQ(beeps, 100) << "each key dropped sounds";
}

std::vector<uint8_t> TakeAll(Keyboard& keyboard) {
  std::vector<uint8_t> taken;
  BiosKey key;
  while (keyboard.Take(key)) taken.push_back(key.ascii);
  return taken;
}

// Pasted text goes only to a text prompt, fed into the buffer as it
// empties, so none of a long paste is lost there; elsewhere it is dropped,
// also what is left of it when the prompt has gone.
TEST(Keyboard, PasteIsTypedOnlyWhileTextIsWanted) {
  Keyboard keyboard;
  for (uint8_t c = 'a'; c <= 'z'; ++c) keyboard.Paste({c, 0, 0});
  EXPECT_TRUE(keyboard.Empty());
  EXPECT_TRUE(TakeAll(keyboard).empty()) << "no prompt: dropped";

  std::vector<uint8_t> pasted;
  {
    const TextWanted wanted(keyboard);
    for (int i = 0; i < 100; ++i) {
      pasted.push_back(static_cast<uint8_t>('!' + i % 90));
      keyboard.Paste({pasted.back(), 0, 0});
    }
    EXPECT_TRUE(keyboard.Full());
    EXPECT_EQ(TakeAll(keyboard), pasted) << "fed as the buffer empties";

    for (int i = 0; i < 40; ++i) keyboard.Paste({'p', 0, 0});
    BiosKey key;
    ASSERT_TRUE(keyboard.Take(key));
  }
  keyboard.Push({'t', 0, 0});
  EXPECT_EQ(TakeAll(keyboard), std::vector<uint8_t>{'t'}) << "the rest of the paste went with the prompt";
}

// Alt with A to Z, as the menu shell lists their scan codes.
TEST(UsLayout, AltLettersGiveTheirScanCodes) {
  const uint8_t kAltScans[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const std::optional<KeyStroke> stroke = StrokeForAscii(static_cast<uint8_t>(letter));
    ASSERT_TRUE(stroke) << letter;
    const std::optional<BiosKey> key = BiosKeyForStroke({stroke->scan, kShiftAlt});
    ASSERT_TRUE(key) << letter;
    EXPECT_EQ(*key, (BiosKey{0, kAltScans[letter - 'a'], kShiftAlt})) << letter;
  }
}

TEST(UsLayout, FunctionKeysInEveryShiftState) {
  struct Case {
    uint8_t modifiers;
    int first_scan;  // of F1; F2-F10 follow
    int f11_scan;
    int f12_scan;
  };
  const Case cases[] = {
      {0, 59, 133, 134},
      {kShiftLeft, 84, 135, 136},
      {kShiftCtrl, 94, 137, 138},
      {kShiftAlt, 104, 139, 140},
  };
  for (const Case& c : cases) {
    for (int n = 0; n < 10; ++n) {
      const std::optional<BiosKey> key =
          BiosKeyForStroke({static_cast<uint8_t>(kScanF1 + n), c.modifiers});
      ASSERT_TRUE(key);
      EXPECT_EQ(key->scan, c.first_scan + n) << "F" << n + 1 << " flags " << int{c.modifiers};
      EXPECT_EQ(key->ascii, 0);
    }
    EXPECT_EQ(BiosKeyForStroke({kScanF11, c.modifiers})->scan, c.f11_scan);
    EXPECT_EQ(BiosKeyForStroke({kScanF12, c.modifiers})->scan, c.f12_scan);
  }
}

// Every printable character typed by its key gives that character back, and
// with Ctrl a letter gives its control code on the same key.
TEST(UsLayout, EveryPrintableCharacterHasItsKey) {
  for (int c = 0x20; c < 0x7F; ++c) {
    const std::optional<KeyStroke> stroke = StrokeForAscii(static_cast<uint8_t>(c));
    ASSERT_TRUE(stroke) << char(c);
    EXPECT_NE(stroke->scan, 0) << char(c);
    const std::optional<BiosKey> key = BiosKeyForStroke(*stroke);
    ASSERT_TRUE(key) << char(c);
    EXPECT_EQ(key->ascii, c) << char(c);
    if (c >= 'a' && c <= 'z') {
      const std::optional<BiosKey> ctrl = BiosKeyForStroke({stroke->scan, kShiftCtrl});
      ASSERT_TRUE(ctrl) << char(c);
      EXPECT_EQ(*ctrl, (BiosKey{static_cast<uint8_t>(c - 0x60), stroke->scan, kShiftCtrl}));
    }
  }
}

// Keypad 5 without NumLock, and the grey keys beside the keypad, as the
// enhanced keyboard's BIOS gives them.
TEST(UsLayout, KeypadFiveAndTheGreyKeys) {
  EXPECT_EQ(BiosKeyForStroke({0x4C, 0}), (BiosKey{0, 0x4C, 0}));
  EXPECT_EQ(BiosKeyForStroke({0x4C, kShiftLeft}), (BiosKey{'5', 0x4C, kShiftLeft}));
  EXPECT_EQ(BiosKeyForStroke({0x4C, kShiftCtrl}), (BiosKey{0, 0x8F, kShiftCtrl}));
  EXPECT_EQ(BiosKeyForGreyKey(GreyKey::kPadEnter, 0), (BiosKey{0x0D, 0xE0, 0}));
  EXPECT_EQ(BiosKeyForGreyKey(GreyKey::kPadEnter, kShiftLeft), (BiosKey{0x0D, 0xE0, kShiftLeft}));
  EXPECT_EQ(BiosKeyForGreyKey(GreyKey::kPadEnter, kShiftCtrl), (BiosKey{0x0A, 0xE0, kShiftCtrl}));
  EXPECT_EQ(BiosKeyForGreyKey(GreyKey::kPadEnter, kShiftAlt), (BiosKey{0, 0xA6, kShiftAlt}));
  EXPECT_EQ(BiosKeyForGreyKey(GreyKey::kPadSlash, 0), (BiosKey{'/', 0xE0, 0}));
  EXPECT_EQ(BiosKeyForGreyKey(GreyKey::kPadSlash, kShiftCtrl), (BiosKey{0, 0x95, kShiftCtrl}));
  EXPECT_EQ(BiosKeyForGreyKey(GreyKey::kPadSlash, kShiftAlt), (BiosKey{0, 0xA4, kShiftAlt}));
}

TEST(UsLayout, StrokesTheBiosIgnores) {
  EXPECT_FALSE(BiosKeyForStroke({0x02, kShiftCtrl}));  // Ctrl-1
  EXPECT_FALSE(BiosKeyForStroke({0x27, kShiftCtrl}));  // Ctrl-;
  EXPECT_FALSE(BiosKeyForStroke({0x00, 0}));
  EXPECT_FALSE(BiosKeyForStroke({0x4C, kShiftAlt}));   // Alt with keypad 5 (Alt-digits compose)
  EXPECT_FALSE(BiosKeyForStroke({0xFF, 0}));
  EXPECT_FALSE(StrokeForAscii(0x80));
}

}  // namespace
}  // namespace qel
