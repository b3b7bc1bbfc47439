#pragma once
// The keyboard and the mouse read as one: each poll gives a KeyEvent; on it
// sit the drain of type-ahead, the wait for one of a set of keys and the
// shift flags.

#include <cstdint>
#include <string>

#include "platform/machine/pc.h"
#include "screenlib/input/key_codes.h"
#include "screenlib/screen/screen_values.h"

namespace qel {

// upper after a poll that found nothing: "_".
inline constexpr int16_t kNoKeyUpper = 95;

// One poll's result. The caller keeps one and passes it again and again:
// fields a poll does not set keep their values.
struct KeyEvent {
  std::string text;   // 0 or 1 character
  int16_t code = 0;   // 0 nothing; 1-255 a character; 255 + scan code an extended key
  int16_t upper = 0;  // upper-case code of the last printable key; 95 after nothing
  int16_t digit = 0;  // value of the last digit key; 0 after nothing
};

// Takes at most one key without waiting. Nothing waiting: code 0, upper 95,
// digit 0, and with a mouse present the click since the last poll as a key
// (left Enter/"Y", right Space/"N", both Esc, middle Enter/"X"), text the
// character of upper; without a mouse text empty. A character: text and
// code; a digit sets digit; a code above 26 sets upper, a-z folded to A-Z.
// An extended key: text the scan code's character, code 255 + scan code;
// upper and digit kept.
void PollKey(Pc& pc, ScreenState& state, KeyEvent& event);

// One rule for what a poll's key is. A click reads as the key it stands for
// with the text of its letter ("Y", "N", "X"); a key typed comes with its
// own character (an extended key with its scan code's); and upper keeps the
// last printable key's letter through control keys, so only code and text
// tell them apart. Both buttons together read as the Esc key they stand for.
// A key from the keyboard rather than a click (nothing polled is neither).
bool FromKeyboard(const KeyEvent& event);
// The left button: Enter with "Y" (Enter typed after a "y" is no click).
bool IsLeftClick(const KeyEvent& event);
// The right button: Space with "N".
bool IsRightClick(const KeyEvent& event);

// Empties the keyboard buffer and gives the last key in it; with nothing
// waiting an empty text and code, upper and digit 0.
KeyEvent LastKey(Pc& pc, ScreenState& state);

// event.text longer than one character is the set of allowed keys (upper
// case counts); otherwise any key counts. Polls into event until an allowed
// key, Enter or Esc; for a key text becomes the character of upper. A code
// above 27 is echoed at the cursor.
void WaitKeyInSet(Pc& pc, ScreenState& state, KeyEvent& event);

// int 16h function 02h: AX with the shift-flag byte in the low byte (bit 0
// right Shift, 1 left Shift, 2 Ctrl, 3 Alt, ...); this BIOS leaves AH 0.
int16_t ShiftState(Pc& pc);

}  // namespace qel
