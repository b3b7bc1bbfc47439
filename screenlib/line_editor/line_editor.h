#pragma once
// EditLine: one line of text edited in a fixed field on one screen row.
// The calendar and the menu shell edit alike and differ in what surrounds
// the edit: the footer, the help window, F2, the field-full sound and the
// final write. Each program makes one LineEditor naming its copy.

#include <cstdint>
#include <functional>
#include <string>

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
  // Menu shell: run on F2 when EditLine's DOS-command key is not 0; its
  // result is appended to the text. Unset, F2 does nothing.
  DosHelpHook dos_help = nullptr;
};

// Edits text in a field of field_length columns at (row, column), drawn as
// "░" overwritten by the text, in the colour entry; returns when the user
// accepts (status 0) or cancels with Esc or both buttons (status 27).
// Writes back: text the edited text without trailing blanks, in both cases;
// field_length 0 as the length of the given text; cursor_position (1-based
// start, 0 meaning 1) as 0. Width is the screen width for the footer.
// Calendar: shows its footer on the cursor's row first; its help window
// stays on screen. Menu shell: the screen under its help window comes back
// at the end; dos_command_key not 0 enables F2.
// A field length still below 1 after the default edits in one column.
void EditLine(LineEditor& editor, int16_t width, std::string& text, int16_t& field_length,
              int16_t& status, int16_t row, int16_t column, int16_t& cursor_position,
              Color color_entry, int16_t dos_command_key = 0);

}  // namespace qel
