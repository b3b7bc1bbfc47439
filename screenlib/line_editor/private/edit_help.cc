#include "screenlib/line_editor/private/edit_help.h"

#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/windows/frames.h"
#include "screenlib/input/text_cursor.h"
#include "screenlib/windows/window_stack.h"

namespace qel {

namespace {

constexpr std::string_view kTitle = "[ EDIT HELP WINDOW ]";
constexpr int16_t kTextColumn = 7;
constexpr int16_t kPastTopHalf = 12;
// The window and its shadow: two columns right, one row below.
constexpr int16_t kSavedRows = kEditHelpRows + 1;
constexpr int16_t kSavedRight = kEditHelpRight + 2;

}  // namespace

int16_t EditHelpTop(int16_t row) {
  return static_cast<int16_t>(row > kPastTopHalf ? row - 11 : row + 2);
}

std::array<std::string, 8> EditHelpLines(EditorCopy copy, bool dos_commands) {
  const bool calendar = copy == EditorCopy::kCalendar;
  std::string ctrl_end = "<Ctrl-End>   Deletes to end-of-line";
  if (!calendar) {
    ctrl_end += "  ";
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
  const int16_t bottom = static_cast<int16_t>(top + kEditHelpRows - 1);
  if (editor.copy == EditorCopy::kCalendar) {
    ExplodeFramePaged(pc, editor.state, editor.timing, kTitle, BoxDouble, top, kEditHelpLeft,
                      bottom, kEditHelpRight, kColorFrames, kColorWindowText);
  } else {
    // A repeated F1 only redraws: saving again would keep the window's own
    // image as what comes back at the end.
    if (!saved) {
      OpenWindowLevel(pc, editor.state, editor.windows, 0, top, kEditHelpLeft,
                      static_cast<int16_t>(top + kSavedRows - 1), kSavedRight);
      saved = true;
    }
    std::string box(BoxDouble);
    int16_t frame_top = top;
    int16_t left = kEditHelpLeft;
    int16_t frame_bottom = bottom;
    int16_t right = kEditHelpRight;
    double border = kColorFrames;
    double interior = kColorWindowText;
    ExplodeFrame(pc, editor.state, editor.timing, kTitle, box, frame_top, left, frame_bottom,
                 right, 1, border, interior);
  }
  SelectColor(pc, editor.state, kColorWindowText);
  const std::array<std::string, 8> lines = EditHelpLines(editor.copy, dos_commands);
  for (size_t i = 0; i < lines.size(); ++i) {
    HideCursorAt(pc, top + 1 + static_cast<int>(i), kTextColumn);
    pc.video.Write(lines[i]);
  }
}

void CloseEditHelp(LineEditor& editor, int16_t top, bool saved) {
  if (editor.copy != EditorCopy::kMenuShell || !saved) return;
  CloseWindowLevel(editor.pc, editor.state, editor.windows, 0, top, kEditHelpLeft);
}

}  // namespace qel
