/*
 * Builds the text of the editor's key help, places its window clear of the edited row, and for the
 * menu shell saves and restores the screen beneath. EditLine works out the top row once and passes
 * it to both ShowEditHelp and CloseEditHelp, because the area put back is computed again from that
 * row and must match the one saved.
 */
#include "screenlib/line_editor/private/edit_help.h"

#include "screenlib/windows/help_window.h"
#include "screenlib/windows/window_stack.h"

namespace qel {

namespace {

constexpr std::string_view kTitle = "[ EDIT HELP WINDOW ]";
constexpr int16_t kTextColumn = 7;
constexpr int16_t kPastTopHalf = 12;

Rect EditHelpFrame(int16_t top) {
  // Both edges are inclusive: top 14 gives rows 14 to 23.
  return {top, kEditHelpLeft, static_cast<int16_t>(top + kEditHelpRows - 1), kEditHelpRight};
}

}  // namespace

int16_t EditHelpTop(int16_t row) {
  // A field on row 20 gets rows 9 to 18, one on row 12 gets rows 14 to 23.
  return static_cast<int16_t>(row > kPastTopHalf ? row - 11 : row + 2);
}

std::array<std::string, 8> EditHelpLines(EditorCopy copy, bool dos_commands) {
  const bool calendar = copy == EditorCopy::kCalendar;
  std::string ctrl_end = "<Ctrl-End>   Deletes to end-of-line";
  if (!calendar) {
    ctrl_end += "  ";
    // The blanks bring the 35-character text to 40, so <F2> lines up under <End>, <Home> and
    // <Shift-Tab>.
    if (dos_commands) ctrl_end += "   <F2>        DOS commands";
  }
  return {
      "<Insert>     Toggles Insert on/off      <End>       End-of line",
      "<Delete>     Deletes character          <Home>      Start-of-line",
      "<Tab>        Moves right 5 spaces       <Shift-Tab> Moves left by 5",
      ctrl_end,
      "<Ctrl-Left>  Moves left to next word or left margin (By spaces)",
      "<Ctrl-Right> Moves right to next word or end-of-line (By separators)",
      "<Backspace>  Moves left in Typeover, Delete is active in Insert",
      calendar ? "<Alt-###>    Types ASCII character (001-254)    <Esc> to cancel edit"
               : "<Alt-###>    Types ASCII character (001-255)    <Esc> to cancel edit",
  };
}

void ShowEditHelp(LineEditor& editor, int16_t top, bool dos_commands, bool& saved) {
  Pc& pc = editor.pc;
  const std::array<std::string, 8> texts = EditHelpLines(editor.copy, dos_commands);
  std::array<HelpLine, 8> lines;
  for (size_t i = 0; i < texts.size(); ++i) lines[i] = {static_cast<int16_t>(i + 1), texts[i]};
  const HelpWindow help = {
      kTitle, EditHelpFrame(top), kTextColumn, lines};
  // Returns with saved untouched, so there is nothing to put back later.
  if (editor.copy == EditorCopy::kCalendar) {
    DrawHelpWindow(pc, editor.state, editor.timing, help, FrameGrowth::kPaged);
    return;
  }
  // A repeated F1 only redraws: saving again would keep the window's own
  // image as what comes back at the end.
  if (!saved) {
    // Has to run before the drawing below, while the screen still shows what the window and its
    // shadow will cover.
    OpenWindowLevel(pc, editor.state, editor.windows, 0, ShadowedArea(help.frame));
    saved = true;
  }
  DrawHelpWindow(pc, editor.state, editor.timing, help);
}

void CloseEditHelp(LineEditor& editor, int16_t top, bool saved) {
  if (editor.copy != EditorCopy::kMenuShell || !saved) return;
  CloseWindowLevel(editor.pc, editor.state, editor.windows, 0, ShadowedArea(EditHelpFrame(top)));
}

}  // namespace qel
