#pragma once
// Screen cells under a window, moved straight between page 0 and a save
// buffer so that a window closes without redrawing what lay beneath it.
// None of these moves the cursor.

#include <cstdint>

#include "platform/machine/pc.h"
#include "screenlib/screen/screen_values.h"
#include "screenlib/windows/window_state.h"

namespace qel {

inline constexpr uint8_t kShadowAttribute = 0x08;  // dark grey on black

// Copies the rectangle's cells of page 0 into buffer. A rectangle that
// leaves the screen is refused silently and one without cells with
// "< Dimension Error! >" in StatusMessage; either way buffer keeps what it
// held.
void SaveArea(Pc& pc, ScreenState& state, int16_t top, int16_t left, int16_t bottom, int16_t right,
              SaveBuffer& buffer);

// Writes the buffer's cells back onto page 0 with its first cell at
// (top, left). Only for 1 <= top < ScreenHeight and 1 <= left < ScreenWidth;
// an empty or short buffer writes what it holds, nothing past page 0.
void RestoreArea(Pc& pc, const ScreenState& state, int16_t top, int16_t left, const SaveBuffer& buffer);

// Sets the attribute byte of every cell of the rectangle on page 0,
// characters unchanged; cells off the screen are left out.
void ShadeRect(Pc& pc, int16_t top, int16_t left, int16_t bottom, int16_t right, uint8_t attribute);

}  // namespace qel
