#include "menu/menu_editor.h"

#include "menu/menu_run.h"
#include "screenlib/input/blank_rows.h"
#include "screenlib/color/color_tables.h"

namespace qel {

void ClearBelowMenu(MenuRun& run) {
  ClearRows(run.pc, run.screen, 80, EditorPromptRow(run.shell), 25, Color::kPlain);
}

void AddEditorNote(Shell& shell, const std::string& text) {
  std::string& message = shell.PendingMessage;
  if (message.find(text) != std::string::npos) return;
  if (!message.empty()) message += ' ';
  message += text;
}

}  // namespace qel
