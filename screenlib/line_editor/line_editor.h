#pragma once
// EditLine: one line of text edited in a fixed field on one screen row.
// The calendar and the menu shell edit alike and differ in what surrounds
// the edit: the footer, the help window, F2, the field-full sound and the
// final write. Each program makes one LineEditor naming its copy.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/machine/pc.h"
#include "screenlib/screen/screen_values.h"
#include "screenlib/dates/timing.h"
#include "screenlib/windows/window_state.h"

namespace qel {

enum class EditorCopy { kCalendar, kMenuShell };

// The DOS command help viewer: the command the user chose, empty when none.
using DosHelpHook = std::function<std::string()>;

struct LineEditor {
  Pc& pc;
  ScreenState& state;
  WindowState& windows;
  TimingState& timing;
  EditorCopy copy;
  // Menu shell: run on F2 when the field's DOS-command key is on; its
  // result is appended to the text. Unset, F2 does nothing.
  DosHelpHook dos_help = nullptr;
  // While an edit runs, its mode (0 typeover, 2 insert), as a hook sees
  // it; after it, the edit's status.
  int16_t status = 0;
};

// Where and how a line is edited.
struct EditField {
  int16_t row;
  int16_t column;
  int16_t length;                // columns; 0 is the length of the given text
  int16_t cursor_position = 1;   // 1-based, where the cursor starts; 0 is 1
  Color entry = Color::kBlock;
  int16_t width = 80;            // the screen width, for the calendar's footer
  bool dos_command_key = false;  // menu shell: F2 runs the DOS command help
};

// What an edit came to.
struct EditedLine {
  std::string text;         // without trailing blanks, accepted or not
  int16_t status;           // 0 accepted, 27 cancelled
  int16_t field_length;     // the field's, the given text's length for 0
  int16_t cursor_position;  // 0: an edit given it starts at the field's start
};

// Edits the text in the field, drawn as "░" overwritten by the text;
// returns when the user accepts or cancels with Esc or both buttons.
// Calendar: shows its footer on the cursor's row first; its help window
// stays on screen. Menu shell: the screen under its help window comes back
// at the end. A field length still below 1 after the default edits in one
// column.
EditedLine EditLine(LineEditor& editor, std::string_view text, const EditField& field);

}  // namespace qel
