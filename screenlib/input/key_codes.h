#pragma once
// Every key code the programs act on, as PollKey gives it: the character
// code 1-255 for an ordinary key, 255 + scan code (US keyboard) for an
// extended key; and the menu's Ctrl codes, which its key loop makes by
// adding 512 to a code read with Ctrl held.

#include <cstdint>

namespace qel {

inline constexpr int16_t kExtendedKeyBase = 255;
inline constexpr int16_t kCtrlKeyOffset = 512;

// Ordinary keys: their character codes.
inline constexpr int16_t kKeyBackspace = 8;
inline constexpr int16_t kKeyTab = 9;
inline constexpr int16_t kKeyCtrlEnter = 10;  // Ctrl-Enter: line feed
inline constexpr int16_t kKeyEnter = 13;
inline constexpr int16_t kKeyCtrlR = 18;
inline constexpr int16_t kKeyEsc = 27;
inline constexpr int16_t kKeySpace = 32;

// Extended keys: 255 + scan code.
inline constexpr int16_t kKeyShiftTab = kExtendedKeyBase + 15;       // 270
inline constexpr int16_t kKeyF1 = kExtendedKeyBase + 59;             // 314
inline constexpr int16_t kKeyF2 = kExtendedKeyBase + 60;             // 315
inline constexpr int16_t kKeyF7 = kExtendedKeyBase + 65;             // 320
inline constexpr int16_t kKeyHome = kExtendedKeyBase + 71;           // 326
inline constexpr int16_t kKeyUp = kExtendedKeyBase + 72;             // 327
inline constexpr int16_t kKeyPageUp = kExtendedKeyBase + 73;         // 328
inline constexpr int16_t kKeyLeft = kExtendedKeyBase + 75;           // 330
inline constexpr int16_t kKeyRight = kExtendedKeyBase + 77;          // 332
inline constexpr int16_t kKeyEnd = kExtendedKeyBase + 79;            // 334
inline constexpr int16_t kKeyDown = kExtendedKeyBase + 80;           // 335
inline constexpr int16_t kKeyPageDown = kExtendedKeyBase + 81;       // 336
inline constexpr int16_t kKeyInsert = kExtendedKeyBase + 82;         // 337
inline constexpr int16_t kKeyDelete = kExtendedKeyBase + 83;         // 338
inline constexpr int16_t kKeyCtrlLeft = kExtendedKeyBase + 115;      // 370
inline constexpr int16_t kKeyCtrlRight = kExtendedKeyBase + 116;     // 371
inline constexpr int16_t kKeyCtrlEnd = kExtendedKeyBase + 117;       // 372
inline constexpr int16_t kKeyCtrlPageDown = kExtendedKeyBase + 118;  // 373
inline constexpr int16_t kKeyCtrlHome = kExtendedKeyBase + 119;      // 374
inline constexpr int16_t kKeyCtrlPageUp = kExtendedKeyBase + 132;    // 387

// The menu's Ctrl keys: Ctrl with a letter's code (1-26) plus 512.
inline constexpr int16_t kKeyCtrlE = 'E' - 64 + kCtrlKeyOffset;  // 517
inline constexpr int16_t kKeyCtrlM = 'M' - 64 + kCtrlKeyOffset;  // 525

static_assert(kKeyShiftTab == 270 && kKeyF1 == 314 && kKeyHome == 326 && kKeyPageDown == 336 &&
              kKeyDelete == 338 && kKeyCtrlLeft == 370 && kKeyCtrlEnd == 372);

}  // namespace qel
