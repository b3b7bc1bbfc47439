#pragma once
// How the menu's key loop reads a poll: the Ctrl flag, the Alt keys of the
// entries, and a left click on a key shown between the menu's brackets.

#include <cstdint>

#include "menu/shell_state.h"
#include "screenlib/input/key_input.h"

namespace qel {

// A code below 255 with the Ctrl flag (bit 2) of the shift state gains 512.
int16_t WithCtrl(int16_t code, int16_t shift_state);

// The entry of Alt with an entry's key (255 + scan code): Alt-A to Alt-Z
// entries 1-26, Alt-0 to Alt-9 entries 27-36, Alt with - = \ ` / entries
// 46-50; kNoEntry for any other code.
int AltKeyEntry(int16_t code);

// The key a left click at pointer pixel (x, y) picks: on display rows 4 to
// DisplayCount - 1, the character the pointer is on when the character left
// of it is the open bracket. 0 for anywhere else.
char PickedKey(const Shell& shell, int16_t x, int16_t y);

}  // namespace qel
