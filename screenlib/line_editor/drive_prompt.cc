/*
 * Asks for a drive with one key press and then for a directory path on that drive. DrivePrompt
 * redraws its rows and waits again until a key settles the drive, while PathPrompt runs it first,
 * clears the same rows and hands the path to EditLine. The drive is changed before the path edit
 * begins, so cancelling that edit keeps the old path but not the old drive.
 */
#include "screenlib/line_editor/drive_prompt.h"

#include "screenlib/input/blank_rows.h"
#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/input/key_input.h"
#include "screenlib/input/key_wait.h"
#include "screenlib/input/mmouse.h"
#include "common/text_case.h"
#include "screenlib/input/text_cursor.h"

namespace qel {

namespace {

constexpr int16_t kPathFieldLength = 35;
constexpr std::string_view kDriveHint = " < Press <KEY> for drive or <ENTER> for no change > ";
constexpr std::string_view kEmptyDrive = "\xB0\xB0";  // "░░"

// For row 10 this clears rows 9 to 12, which takes in the hint on row + 2.
void ClearPromptRows(Pc& pc, const ScreenState& state, int16_t width, int16_t row) {
  ClearRows(pc, state, width, static_cast<int16_t>(row - 1), static_cast<int16_t>(row + 2),
            Color::kPlain);
}

}  // namespace

void DrivePrompt(Pc& pc, ScreenState& state, int16_t width, std::string& drive, int16_t row,
                 int16_t column, Color color_entry) {
  KeyEvent key;
  key.upper = kNoKeyUpper;  // no printable key yet, so a typed-ahead Enter keeps the drive
  KeyWait wait;
  wait.pointer = true;
  MouseHide(pc, state);
  for (;;) {
    ClearPromptRows(pc, state, width, row);
    SelectColor(pc, state, color_entry);
    HideCursorAt(pc, row + 2, column);
    pc.video.Write(kDriveHint);
    HideCursorAt(pc, row, column);
    pc.video.Write(" Current Drive: ");
    SelectColor(pc, state, Color::kBlock);
    pc.video.Write(drive.empty() ? kEmptyDrive : std::string_view(drive));
    // Two columns back is the first cell of a two-character drive such as "C:", or of the two
    // shaded cells that stand for an empty one.
    ShowTypingCursorAt(pc, row, pc.video.cursor_col() - 2);

    WaitKey(pc, state, wait, key);

    if (key.upper == kKeyEsc) {
      drive.assign(1, 'X');  // not = "X": GCC 12 warns falsely (-Wrestrict) on that here
      break;
    }
    if (key.upper >= 'A' && key.upper <= 'Z') {
      drive = key.text + ":";
      break;
    }
    // Enter straight after a poll that found nothing; an Enter that follows
    // a printable key without such a poll still carries that key's upper.
    if (key.upper == kNoKeyUpper && key.code == kKeyEnter) break;
  }
  // Covers a letter just typed and a drive kept by Enter alike.
  drive = UpperCase(drive);
}

void PathPrompt(LineEditor& editor, int16_t width, std::string& drive, std::string& path,
                int16_t row, int16_t column, Color color_entry) {
  Pc& pc = editor.pc;
  drive = drive.substr(0, 2);
  DrivePrompt(pc, editor.state, width, drive, row, column, color_entry);
  ClearPromptRows(pc, editor.state, width, row);
  SelectColor(pc, editor.state, color_entry);
  HideCursorAt(pc, row, column);
  pc.video.Write(" Current file path: " + drive + "\\");

  // The field starts right after the backslash: with column 1 and drive "C:", the 23 characters
  // before it put the field at columns 24 to 58.
  const EditedLine edited =
      EditLine(editor, path,
               {.row = row, .column = static_cast<int16_t>(pc.video.cursor_col()), .length = kPathFieldLength,
                .width = width});
  if (edited.status != 0) return;
  path = UpperCase(edited.text);
  if (path.empty()) return;
  if (path.front() == '\\') path.erase(0, 1);
  // "\DATA\" comes out as "DATA". A lone "\" is already empty after the erase above, and back() on
  // an empty string is undefined, hence the second test.
  if (!path.empty() && path.back() == '\\') path.pop_back();
}

}  // namespace qel
