// Every key of the editor's table, through EditLine on the scripted
// console; the F2 probe of the rig reads the cursor and the mode mid-edit.

#include <gtest/gtest.h>

#include <ostream>

#include "tests/support/line_editor_rig.h"
#include "screenlib/sound/sounds.h"

namespace qel::editor_test {
namespace {

// One edit: the field as given, the keys, then the text written back and the state the probe saw.
// Positions count from 1 and p may lie beyond the end of the text.
struct KeyCase {
  const char* text;
  int16_t field_length;
  int16_t start;     // cursor position given
  const char* keys;  // then F2 (the probe) and Enter
  const char* edited;  // as written back
  int p;             // at the probe
  bool insert;
  int beeps = 0;      // refusals
  bool full = false;  // the field-full note
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << "\"" << c.text << "\" in " << c.field_length << " columns from " << c.start << ": "
      << c.keys;
}

// Typing X at 7 after ABC puts blanks in 4 to 6 and moves the cursor to 8. Tab stops are five
// apart and held inside the field: 2 goes to 7, 8 only to 10. Ctrl-Right from 1 in the DOS path
// passes the colon and stops at 4, after the backslash, then at 8 and, after the dot, at 13; with
// no separator left it goes to 16, just behind the text. Ctrl-Left stops at blanks alone, so it
// lands on the A of A:FILE. A refused insert still moves the cursor from 3 to 4.
const KeyCase kKeyCases[] = {
    // Typing: blanks fill up to the cursor; the cursor stays on the last column.
    {"ABC", 10, 7, "X", "ABC   X", 8, false},
    {"ABC", 10, 2, "x y", "Axy", 4, false},
    {"ABC", 3, 3, "X Y", "ABY", 3, false},
    {"ABC", 10, 2, "Ins Z", "AZBC", 3, true},
    {"ABCDEFGHIJ", 10, 3, "Ins Z", "ABCDEFGHIJ", 4, true, 0, true},  // nothing inserted
    // The blanks up to the last column fill the field before the insert.
    {"ABC", 10, 10, "Ins X", "ABC", 10, true, 0, true},
    {"", 10, 1, "Space A", " A", 3, false},                 // leading blanks stay
    {"AB", 10, 3, "Space Space", "AB", 5, false},           // trailing blanks go
    {"", 10, 1, "#130 #255", "\x82\xFF", 3, false},
    {"", 10, 1, "#1 #5", "\x01\x05", 3, false},  // Alt and the keypad, Alt released
    // Refused control codes, and codes below 32 with Ctrl held.
    {"AB", 10, 2, "Ctrl-G", "AB", 2, false, 1},
    {"AB", 10, 2, "#7 #11 #12 #26", "AB", 2, false, 4},
    {"AB", 10, 2, "#28 #29 #30 #31", "AB", 2, false, 4},
    {"AB", 10, 2, "Ctrl-A Ctrl-E", "AB", 2, false, 2},
    // Backspace.
    {"ABCD", 10, 3, "Backspace", "ABCD", 2, false},
    {"ABCD", 10, 3, "Ins Backspace", "ACD", 2, true},
    {"ABCD", 10, 5, "Ins Backspace", "ABC", 4, true},
    {"ABCD", 10, 6, "Ins Backspace", "ABCD", 5, true},
    {"ABCD", 10, 6, "Ins Backspace Backspace", "ABC", 4, true},
    {"ABCD", 10, 1, "Ins Backspace", "ABCD", 1, true},
    {"ABCD", 10, 1, "Backspace", "ABCD", 1, false},
    // Cursor moves.
    {"", 10, 8, "Tab", "", 10, false},
    {"", 10, 2, "Tab", "", 7, false},
    {"", 10, 3, "Shift-Tab", "", 1, false},
    {"", 10, 9, "Shift-Tab", "", 4, false},
    {"ABC", 10, 5, "Home", "ABC", 1, false},
    {"ABC", 10, 1, "End", "ABC", 4, false},
    {"ABC", 3, 1, "End", "ABC", 3, false},
    {"ABC", 10, 1, "Left", "ABC", 1, false},
    {"ABC", 10, 4, "Left", "ABC", 3, false},
    {"AB", 10, 2, "Right Right Right", "AB", 5, false},
    {"AB", 10, 10, "Right", "AB", 10, false},
    {"AB", 10, 1, "Ins Ins", "AB", 1, false},
    // Deletions.
    {"ABCD", 10, 2, "Del", "ACD", 2, false},
    {"ABCD", 10, 4, "Del", "ABC", 4, false},
    {"ABCD", 10, 6, "Del", "ABCD", 6, false},
    {"ABCDEF", 10, 3, "Ctrl-End", "AB", 3, false},
    {"ABC", 10, 6, "Ctrl-End", "ABC", 6, false},
    // Words: left by blanks, right past the next separator and its blanks.
    {"COPY  A:FILE", 12, 12, "Ctrl-Left", "COPY  A:FILE", 7, false},
    {"COPY  A:FILE", 12, 12, "Ctrl-Left Ctrl-Left", "COPY  A:FILE", 1, false},
    {"COPY  A:FILE", 20, 16, "Ctrl-Left", "COPY  A:FILE", 13, false},
    {"COPY  A:FILE", 20, 13, "Ctrl-Left", "COPY  A:FILE", 7, false},
    {"C:\\DOS\\FILE.TXT", 20, 1, "Ctrl-Right", "C:\\DOS\\FILE.TXT", 4, false},
    {"C:\\DOS\\FILE.TXT", 20, 1, "Ctrl-Right Ctrl-Right", "C:\\DOS\\FILE.TXT", 8, false},
    {"C:\\DOS\\FILE.TXT", 20, 1, "Ctrl-Right Ctrl-Right Ctrl-Right", "C:\\DOS\\FILE.TXT", 13,
     false},
    {"C:\\DOS\\FILE.TXT", 20, 13, "Ctrl-Right", "C:\\DOS\\FILE.TXT", 16, false},
    {"AB  CD", 10, 1, "Ctrl-Right", "AB  CD", 5, false},
    {"A|B/C+D=E-F_G*H", 20, 1, "Ctrl-Right Ctrl-Right Ctrl-Right Ctrl-Right Ctrl-Right",
     "A|B/C+D=E-F_G*H", 11, false},
    {"ABCDEFGHIJKL", 10, 1, "Ctrl-Right", "ABCDEFGHIJKL", 10, false},
    // Ignored keys.
    {"AB", 10, 2, "Ctrl-Home PgUp PgDn Up Down Alt-Q F3", "AB", 2, false},
};

// A single probe taken after the keys shows the cursor and mode that the returned text alone
// cannot reveal.
TEST(EditLineKeys, EachKeyOfTheTable) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(testing::PrintToString(c));
    EditorRig rig(EditorCopy::kMenuShell);
    rig.text = c.text;
    rig.field_length = c.field_length;
    rig.cursor_position = c.start;
    rig.Script(c.keys);
    // The probe has to come before Enter, which ends the edit and with it the state to be read.
    rig.Script("F2 Enter");
    rig.Edit();
    EXPECT_EQ(rig.text, c.edited);
    EXPECT_EQ(rig.status, 0);
    ASSERT_EQ(rig.probes.size(), 1u);
    EXPECT_EQ(rig.probes[0].p, c.p);
    EXPECT_EQ(rig.probes[0].insert, c.insert);
    // While editing, status carries the mode: 2 with insert on, 0 with it off. After Enter it is 0
    // either way.
    EXPECT_EQ(rig.probes[0].status, c.insert ? 2 : 0);

    // A second machine plays the sounds the row expects, and the number of tones must match. A row
    // without beeps or note therefore demands silence.
    testing_support::TestMachine sounds;
    for (int i = 0; i < c.beeps; ++i) Beeps(sounds.pc, 2.0, 1);
    int16_t note = 40;
    int16_t length = 10;
    if (c.full) PlayNote(sounds.pc, 2.0, note, length);
    EXPECT_EQ(rig.m.sink.tones.size(), sounds.sink.tones.size());
  }
}

// The values passed in, the keys, and what the edit writes back into text, field length and
// status.
struct EndCase {
  const char* name;
  const char* text;
  int16_t field_length;
  int16_t start;
  const char* keys;
  const char* edited;
  int16_t field_length_after;
  int16_t status;
};

// With length 0 the field takes the three columns of ABC; End stays on the last one, so X replaces
// the C, and 3 is handed back as the length. Esc reports 27 but still returns the edited text
// without its trailing blank.
TEST(EditLineKeys, AcceptCancelAndWriteBacks) {
  const EndCase cases[] = {
      {"field length 0 takes the text's", "ABC", 0, 0, "End X Enter", "ABX", 3, 0},
      {"Ctrl-Enter accepts", "AB", 10, 1, "X Ctrl-Enter", "XB", 10, 0},
      {"Esc keeps the edit, trimmed", "AB", 10, 3, "C Space Esc", "ABC", 10, 27},
      {"cursor position 0 starts at 1", "AB", 10, 0, "X Enter", "XB", 10, 0},
      {"a start past the field starts on its last column", "AB", 5, 9, "X Enter", "AB  X", 5, 0},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRig rig(EditorCopy::kCalendar);
    rig.text = c.text;
    rig.field_length = c.field_length;
    rig.cursor_position = c.start;
    rig.Script(c.keys);
    rig.Edit();
    EXPECT_EQ(rig.text, c.edited);
    EXPECT_EQ(rig.field_length, c.field_length_after);
    EXPECT_EQ(rig.status, c.status);
    // The cursor position comes back as 0 whatever was passed in, so a caller reusing the variable
    // starts its next edit in column 1.
    EXPECT_EQ(rig.cursor_position, 0);
  }
}

// Had the two waiting letters reached the field, the text would no longer be AB.
TEST(EditLineKeys, TypeAheadIsDropped) {
  EditorRig rig(EditorCopy::kMenuShell);
  rig.text = "AB";
  rig.m.console.Type("XY");  // already waiting when the edit starts
  rig.Script("Enter");
  rig.Edit();
  EXPECT_EQ(rig.text, "AB");
}

// The buttons held in one click, with the text and status the edit must end with.
struct ClickCase {
  const char* name;
  uint16_t buttons;
  const char* edited;
  int16_t status;
};

// One click ends the edit in each row of the table; status 27 marks the cancel.
TEST(EditLineKeys, ClicksActAsTheirKeys) {
  const ClickCase cases[] = {
      {"left accepts", kMouseLeft, "AB", 0},
      {"middle accepts", kMouseMiddle, "AB", 0},
      {"both cancel", kMouseLeft | kMouseRight, "AB", 27},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRig rig(EditorCopy::kMenuShell, true);
    rig.text = "AB";
    rig.Click(c.buttons);
    rig.Edit();
    EXPECT_EQ(rig.text, c.edited);
    EXPECT_EQ(rig.status, c.status);
  }
  // The right button does not end the edit: it types an N over the A, so a left click has to
  // follow to accept.
  SCOPED_TRACE("right types N");
  EditorRig rig(EditorCopy::kMenuShell, true);
  rig.text = "AB";
  rig.Click(kMouseRight);
  rig.Click(kMouseLeft);
  rig.Edit();
  EXPECT_EQ(rig.text, "NB");
  // The pointer must not stay on screen once the edit is over.
  EXPECT_FALSE(rig.m.pc.mouse.pointer_shown());
}

}  // namespace
}  // namespace qel::editor_test
