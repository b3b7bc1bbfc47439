#pragma once
// The menu editor: its state for the whole run, and what its three
// operations (edit_commands, create_sub_menu, edit_display) share.

#include <cstdint>
#include <string>

#include "menu/shell_state.h"

namespace qel {

struct MenuRun;

struct MenuEditor {
  std::string RetrieveBuffer;  // the display line Delete took last; empty at the start
};

// The editors' prompts and questions stand on the row after the display.
inline int16_t EditorPromptRow(const Shell& shell) { return static_cast<int16_t>(shell.DisplayCount + 1); }

// Rows DisplayCount + 1 to 25 blanked in colour entry 10.
void ClearBelowMenu(MenuRun& run);

// A line of the editor's own, of the kind the key loop flashes: "text" in
// PendingMessage after what is there already, once.
void AddEditorNote(Shell& shell, const std::string& text);

}  // namespace qel
