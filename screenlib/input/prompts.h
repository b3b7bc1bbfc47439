#pragma once
// The one-row screens of the programs: the flashing alert line, the centred
// prompt line, the yes/no answer after it, and the press-any-key rows.
// Blank rows are written in Color::kPlain.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/machine/pc.h"
#include "screenlib/screen/screen_values.h"
#include "screenlib/dates/timing.h"

namespace qel {

// The alert line of FlashMessage.
struct FlashLine {
  std::string_view message;
  int16_t row = 25;
  int16_t width = 80;           // 0 is 80
  double alarm = 0;             // the sound setting; above 0 the alarm sounds first
  Color entry = Color::kError;
  int16_t upper = 0;            // what a control or extended key leaves as the key's letter
};

// What FlashMessage showed and took.
struct Flashed {
  int16_t width;        // 0 became 80
  std::string message;  // as shown: cut to its first width - 2 characters
  int16_t upper;        // the key's letter in capitals; 95 for none
};

// Blanks the row, sounds the alarm when it is above 0, then shows
// " message " centred on the row up to four times, 0.75 s shown and 0.1 s
// dark, until a key or click comes. The last showing stays; the key is
// taken. The cursor ends where it was, hidden.
Flashed FlashMessage(Pc& pc, ScreenState& state, TimingState& timing, const FlashLine& line);

// Blanks the row and writes " prompt  " (and one more blank when it ends
// left of column 80) centred on it, the prompt cut to width - 4 characters;
// an empty prompt is "Press <KEY> for selection:". The cursor is then shown
// two columns left of the end, and the caller's prompt is emptied.
void SelectionPrompt(Pc& pc, const ScreenState& state, int16_t width, int16_t row,
                     std::string& prompt, Color color_entry);

// At the cursor: " (y/N)?   " when answer is "N", else " (Y/n)?   ";
// the cursor shown two columns left; then polls until upper is "N" or "Y"
// or code is Enter or Esc. answer becomes the character of upper, echoed
// when code is above 27 (so Enter after an empty poll gives "_", Esc the
// Esc character).
void AskYesNo(Pc& pc, ScreenState& state, std::string& answer, int16_t& upper, int16_t& code);

// Blanks the row (width blanks), writes " < Press any <KEY> to continue > "
// at column 24 when width is 80, else 4, and waits for any key or click,
// whose text it gives back; then, on a black background, blanks the row
// again. The cursor ends where it was, hidden.
void PressAnyKey(Pc& pc, ScreenState& state, std::string& text, int16_t row, int16_t width);

// As PressAnyKey with " <Press any <KEY> to continue or e<X>it> " at
// column 20 when width is 80, else 1; the key's text comes back in upper
// case, so that the caller can test for "X".
void PressAnyKeyOrExit(Pc& pc, ScreenState& state, std::string& text, int16_t row, int16_t width);

}  // namespace qel
