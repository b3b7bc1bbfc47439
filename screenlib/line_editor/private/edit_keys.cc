#include "screenlib/line_editor/private/edit_keys.h"

#include <algorithm>

#include "screenlib/input/key_input.h"

namespace qel {

namespace {

constexpr int16_t kFirstCharacter = 32;
constexpr int16_t kLastCharacter = 255;
constexpr int16_t kTabStep = 5;
constexpr int16_t kCtrlOrAlt = 0x0C;

// Control codes that are never typed: bell, vertical tab, form feed, end of
// file and the file, group, record and unit separators.
constexpr int16_t kRefusedCodes[] = {7, 11, 12, 26, 28, 29, 30, 31};

// Ctrl-Right moves past the next of these.
constexpr std::string_view kWordSeparators = "/|\\ .+=-_*";

int Length(const WorkingLine& line) { return static_cast<int>(line.text.size()); }

// The character at 1-based position pos; 0 past the text, which is neither
// a blank nor a separator.
char At(const WorkingLine& line, int pos) {
  return pos >= 1 && pos <= Length(line) ? line.text[static_cast<size_t>(pos - 1)] : '\0';
}

void Backspace(WorkingLine& line) {
  if (line.p <= 1) return;
  if (!line.insert) {
    --line.p;
    return;
  }
  const int length = Length(line);
  if (line.p > length + 1) {
    line.p = length + 1;  // back to just after the text, nothing deleted
    return;
  }
  --line.p;
  line.text.erase(static_cast<size_t>(line.p - 1), 1);
}

void WordLeft(WorkingLine& line) {
  const int length = Length(line);
  if (length + 1 < line.p) {
    line.p = length + 1;
    return;
  }
  if (line.p <= 1) return;
  --line.p;
  while (At(line, line.p) == ' ' && line.p > 1) --line.p;
  while (At(line, line.p) != ' ' && line.p > 1) --line.p;
  if (line.p > 1) ++line.p;
}

void WordRight(WorkingLine& line) {
  while (line.p < line.field_length && At(line, line.p + 1) == ' ') ++line.p;
  bool found = false;
  while (!found && line.p < line.field_length && line.p <= Length(line)) {
    found = kWordSeparators.find(At(line, line.p)) != std::string_view::npos;
    ++line.p;
  }
  while (line.p < line.field_length && At(line, line.p) == ' ') ++line.p;
}

bool IsRefusedCode(int16_t code) {
  return std::find(std::begin(kRefusedCodes), std::end(kRefusedCodes), code) !=
         std::end(kRefusedCodes);
}

// Blanks fill the text up to the cursor first; the cursor moves on even
// when a full field refused the character.
EditOutcome Enter(WorkingLine& line, char typed) {
  EditOutcome outcome = EditOutcome::kGoOn;
  if (Length(line) < line.p) line.text.resize(static_cast<size_t>(line.p), ' ');
  const size_t at = static_cast<size_t>(line.p - 1);
  if (!line.insert) {
    line.text[at] = typed;
  } else if (Length(line) < line.field_length) {
    line.text.insert(at, 1, typed);
  } else {
    outcome = EditOutcome::kFieldFull;
  }
  if (line.p < line.field_length) ++line.p;
  return outcome;
}

// The action of a key that has one; kGoOn with `entered` set for a key that
// is typed as a character, and for keys that are ignored.
EditOutcome Act(WorkingLine& line, int16_t code, int16_t shift_flags, bool& entered) {
  entered = false;
  switch (code) {
    case kKeyEnter:
    case kKeyCtrlEnter:
      return EditOutcome::kAccept;
    case kKeyEsc:
      return EditOutcome::kCancel;
    case kKeyBackspace:
      Backspace(line);
      break;
    case kKeyTab:
      line.p = std::min(line.p + kTabStep, line.field_length);
      break;
    case kKeyShiftTab:
      line.p = std::max(line.p - kTabStep, 1);
      break;
    case kKeyHome:
      line.p = 1;
      break;
    case kKeyEnd:
      line.p = Length(line) + 1;
      break;
    case kKeyLeft:
      if (line.p > 1) --line.p;
      break;
    case kKeyRight:
      if (line.p < line.field_length) ++line.p;
      break;
    case kKeyInsert:
      line.insert = !line.insert;
      break;
    case kKeyDelete:
      if (Length(line) >= line.p) line.text.erase(static_cast<size_t>(line.p - 1), 1);
      break;
    case kKeyCtrlEnd:
      if (Length(line) > line.p - 1) line.text.resize(static_cast<size_t>(line.p - 1));
      break;
    case kKeyCtrlLeft:
      WordLeft(line);
      break;
    case kKeyCtrlRight:
      WordRight(line);
      break;
    case kKeyF1:
      return EditOutcome::kHelp;
    case kKeyF2:
      return EditOutcome::kDosHelp;
    case kKeyCtrlHome:
      break;
    default:
      if (code < kFirstCharacter && (IsRefusedCode(code) || (shift_flags & kCtrlOrAlt) != 0)) {
        return EditOutcome::kRefused;
      }
      entered = code >= 1 && code <= kLastCharacter;
      break;
  }
  return EditOutcome::kGoOn;
}

}  // namespace

EditOutcome ApplyEditKey(WorkingLine& line, int16_t code, std::string_view key_text,
                         int16_t shift_flags) {
  bool entered = false;
  const EditOutcome outcome = Act(line, code, shift_flags, entered);
  if (line.p > line.field_length) line.p = line.field_length;
  if (!entered) return outcome;
  return Enter(line, key_text.empty() ? static_cast<char>(code) : key_text[0]);
}

}  // namespace qel
