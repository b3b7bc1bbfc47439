#pragma once
// The keys of the line editor acting on its working line: cursor and word
// moves, typeover and insert, deletions. Knows nothing of the screen; the
// editor draws the field and makes the sounds the outcome asks for.

#include <cstdint>
#include <string>
#include <string_view>

namespace qel {

// The working state of one edit. The text may be shorter or longer than the
// field, never longer through typing.
struct WorkingLine {
  std::string text;
  int field_length = 1;  // >= 1
  int p = 1;             // 1-based cursor position, 1 to field_length after each key
  bool insert = false;   // every edit starts in typeover
};

enum class EditOutcome {
  kGoOn,       // the key was acted on, ignored or entered
  kAccept,     // Enter, Ctrl-Enter, a left or middle click
  kCancel,     // Esc, both buttons
  kRefused,    // a control key that is not to be typed: beep
  kFieldFull,  // a character typed into a full field in insert mode
  kHelp,       // F1
  kDosHelp,    // F2
};

// Acts on one polled key: its code, its text (the character to enter; a
// right click's code 32 comes with "N") and the shift flags read with it
// (Ctrl or Alt held refuse a control code below 32 that has no role).
EditOutcome ApplyEditKey(WorkingLine& line, int16_t code, std::string_view key_text,
                         int16_t shift_flags);

}  // namespace qel
