/*
 * Runs the edit of one line as a loop: draw the field, wait for a key, let ApplyEditKey change the
 * working line, then act on the outcome it returns. The text, cursor position and insert mode live
 * in a WorkingLine for the length of one edit, while editor.status mirrors the mode for hooks.
 * Sounds, help and the DOS command hook are handled here, so the key logic touches only the line.
 * After the loop the help window is closed, the text is written once more and the status becomes
 * the result.
 */
#include "screenlib/line_editor/line_editor.h"

#include <algorithm>
#include <limits>

#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/line_editor/private/edit_help.h"
#include "screenlib/line_editor/private/edit_keys.h"
#include "screenlib/input/key_input.h"
#include "screenlib/input/key_wait.h"
#include "screenlib/input/mmouse.h"
#include "screenlib/input/prompts.h"
#include "screenlib/sound/sounds.h"
#include "screenlib/input/text_cursor.h"

namespace qel {

namespace {

constexpr char kFieldFill = '\xB0';  // "░"
constexpr int kTypeoverCursorTop = 1;
constexpr int16_t kCancelled = 27;
constexpr int16_t kInsertMode = 2;
constexpr std::string_view kCalendarFooter =
    " [ Press <F1> for help, <Enter> when correct, <Esc> to cancel edit ]";

// A text longer than 32767 characters gives 32767 instead of wrapping to a negative length.
int16_t ClampToInt16(size_t value) {
  return static_cast<int16_t>(std::min<size_t>(value, std::numeric_limits<int16_t>::max()));
}

// The field's "░" overwritten by as much of the text as fits, then the
// cursor shown at p: a full block in typeover, the lower half in insert.
void DrawField(LineEditor& editor, const WorkingLine& line, int16_t row, int16_t column,
               Color color_entry) {
  Pc& pc = editor.pc;
  SelectColor(pc, editor.state, color_entry);
  const size_t field = static_cast<size_t>(line.field_length);
  // In a field of five, "ABC" is drawn with two fill cells after it and "ABCDEFG" as "ABCDE"; the
  // working text itself is not cut.
  std::string shown = line.text.substr(0, field);
  shown.resize(field, kFieldFill);
  HideCursorAt(pc, row, column);
  pc.video.Write(shown);
  pc.video.SetCursor(row, column + line.p - 1);
  pc.video.SetCursorShape(line.insert ? kTypingCursorTop : kTypeoverCursorTop, kTypingCursorBottom);
  pc.video.SetCursorVisible(true);
}

// Polls until a key or click comes, the pointer shown while waiting.
KeyEvent WaitForKey(LineEditor& editor, int16_t& shift_flags) {
  KeyWait wait;
  wait.pointer = true;
  KeyEvent key;
  WaitKey(editor.pc, editor.state, editor.timing, wait, key);
  // ApplyEditKey needs these flags to refuse control codes typed with Ctrl or Alt down.
  shift_flags = ShiftState(editor.pc);
  return key;
}

void FieldFullSound(LineEditor& editor) {
  if (editor.copy == EditorCopy::kCalendar) {
    int16_t value = 40;
    ToneForValue(editor.pc, editor.state.SoundSetting, value);
  } else {
    int16_t note = 40;
    int16_t length = 10;
    PlayNote(editor.pc, editor.state.SoundSetting, note, length);
  }
}

// Leading blanks stay, and a text of blanks alone becomes empty.
std::string WithoutTrailingBlanks(const std::string& text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace

EditedLine EditLine(LineEditor& editor, std::string_view text, const EditField& field) {
  Pc& pc = editor.pc;
  const TextWanted text_wanted(pc.keyboard);  // a paste is typed into the line
  MouseHide(pc, editor.state);
  LastKey(pc, editor.state);  // type-ahead is dropped
  int16_t& status = editor.status;
  status = 0;
  const int16_t field_length = field.length == 0 ? ClampToInt16(text.size()) : field.length;
  const int16_t row = field.row;
  const int16_t column = field.column;
  const Color color_entry = field.entry;
  WorkingLine line;
  line.text = text;
  // An empty text with length 0 would give a field of 0 columns. The floor of 1 also keeps the
  // clamp below valid, since its upper bound may not be under its lower one. The returned
  // field_length is the value before this floor.
  line.field_length = std::max<int>(field_length, 1);
  line.p = std::clamp<int>(field.cursor_position == 0 ? 1 : field.cursor_position, 1, line.field_length);

  // Must come before the first DrawField, which moves the cursor off the row the footer belongs
  // on. SelectionPrompt empties the string it is given, hence the local copy.
  if (editor.copy == EditorCopy::kCalendar) {
    std::string footer(kCalendarFooter);
    SelectionPrompt(pc, editor.state, field.width, static_cast<int16_t>(pc.video.cursor_row()), footer,
                    Color::kPrompts);
  }

  const bool dos_commands = editor.copy == EditorCopy::kMenuShell && field.dos_command_key;
  const int16_t help_top = EditHelpTop(row);
  bool help_saved = false;
  bool cancelled = false;
  for (bool editing = true; editing;) {
    DrawField(editor, line, row, column, color_entry);
    int16_t shift_flags = 0;
    const KeyEvent key = WaitForKey(editor, shift_flags);
    const EditOutcome outcome = ApplyEditKey(line, key.code, key.text, shift_flags);
    // Set before the switch, so the DOS help hook already finds the current mode in editor.status.
    status = line.insert ? kInsertMode : 0;
    switch (outcome) {
      case EditOutcome::kGoOn:
        break;
      case EditOutcome::kAccept:
        editing = false;
        break;
      case EditOutcome::kCancel:
        cancelled = true;
        editing = false;
        break;
      case EditOutcome::kRefused:
        Beeps(pc, editor.state.SoundSetting, 1);
        break;
      // Comes only from insert mode with the text already filling the field; the typed character
      // is dropped.
      case EditOutcome::kFieldFull:
        FieldFullSound(editor);
        break;
      case EditOutcome::kHelp:
        ShowEditHelp(editor, help_top, dos_commands, help_saved);
        break;
      case EditOutcome::kDosHelp:
        // The result may run past the field: DrawField shows just what fits, but the returned text
        // keeps it all.
        if (dos_commands && editor.dos_help) line.text += editor.dos_help();
        break;
    }
  }

  CloseEditHelp(editor, help_top, help_saved);
  SelectColor(pc, editor.state, color_entry);
  pc.video.SetCursorShape(kTypingCursorTop, kTypingCursorBottom);
  HideCursorAt(pc, row, column);
  // The calendar writes the whole text, even beyond the field. Fill cells after a shorter text are
  // not overwritten.
  pc.video.Write(editor.copy == EditorCopy::kCalendar
                     ? line.text
                     : line.text.substr(0, static_cast<size_t>(line.field_length)));
  // Replaces the mode with the result; a leftover 2 from insert mode would look like a cancel to
  // PathPrompt, which takes anything but 0 as one.
  status = cancelled ? kCancelled : 0;
  return {WithoutTrailingBlanks(line.text), status, field_length, 0};
}

}  // namespace qel
