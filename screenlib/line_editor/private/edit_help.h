#pragma once
// The line editor's help window (F1): "[ EDIT HELP WINDOW ]" with the keys
// of the editor, above a field low on the screen and below one high up.

#include <array>
#include <cstdint>
#include <string>

#include "screenlib/line_editor/line_editor.h"

namespace qel {

inline constexpr int16_t kEditHelpLeft = 4;
inline constexpr int16_t kEditHelpRight = 77;
inline constexpr int16_t kEditHelpRows = 10;

// The window's top row for a field on `row`: row - 11 for a row past 12,
// else row + 2.
int16_t EditHelpTop(int16_t row);

// The eight lines of the window in one program's copy; the menu shell's
// fourth line names F2 when the DOS commands are offered.
std::array<std::string, 8> EditHelpLines(EditorCopy copy, bool dos_commands);

// Calendar: grown with the paged animation and left on screen. Menu shell:
// on the first call of an edit (saved false) a window level is opened and
// the screen under the window and its shadow saved, saved becoming true;
// CloseEditHelp gives it back.
void ShowEditHelp(LineEditor& editor, int16_t top, bool dos_commands, bool& saved);
// Menu shell: puts back the screen saved by the first ShowEditHelp of the
// edit and closes the window level; nothing when none was saved.
void CloseEditHelp(LineEditor& editor, int16_t top, bool saved);

}  // namespace qel
