// What the editor shows around the text, and how the two programs' copies
// differ: footer, help window, F2, field-full sound and final write.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/line_editor_rig.h"
#include "screenlib/color/color_select.h"
#include "screenlib/line_editor/private/edit_help.h"
#include "screenlib/sound/sounds.h"

namespace qel::editor_test {
namespace {

const std::string kFill = "\xB0";  // "░"

std::string Fill(int count) {
  std::string fill;
  for (int i = 0; i < count; ++i) fill += kFill;
  return fill;
}

uint8_t Attr(const EditorRig& rig, int entry) { return ColorAttribute(rig.state.ColorTable[entry]); }

// Picks the character bytes out of a screen dump; the attribute of a cell is the byte after its
// character, which the tests read with + 1.
std::string Cells(const std::string& screen, int row, int col, int length) {
  std::string text;
  for (int c = col; c < col + length; ++c) text += screen[static_cast<size_t>(CellOffset(row, c))];
  return text;
}

// The script probes three times: at the start, after Ctrl-End and after Ins. Ctrl-End at position
// 3 keeps AB, puts fill in the other four columns and leaves the cursor at 3.
TEST(EditLineScreen, FieldIsTheTextOverFillWithTheCursorAtP) {
  EditorRig rig(EditorCopy::kMenuShell);
  MarkScreen(rig.m.pc);
  rig.text = "ABCDEFGH";  // longer than the field
  rig.field_length = 6;
  rig.cursor_position = 3;
  rig.Script("F2 Ctrl-End F2 Ins F2 Enter");
  rig.Edit();
  ASSERT_EQ(rig.probes.size(), 3u);
  // The field covers columns 11 to 16; the w in column 17 is the mark from before and shows that
  // the text beyond the field is not drawn.
  EXPECT_EQ(Cells(rig.probes[0].screen, 5, 11, 7), "ABCDEF" + std::string("w"));
  EXPECT_EQ(Cells(rig.probes[1].screen, 5, 11, 6), "AB" + Fill(4));
  for (int col = 11; col <= 16; ++col) {
    EXPECT_EQ(static_cast<uint8_t>(rig.probes[1].screen[CellOffset(5, col) + 1]), Attr(rig, 3));
  }
  EXPECT_EQ(rig.probes[1].p, 3);
  EXPECT_FALSE(rig.probes[1].insert);
  EXPECT_TRUE(rig.probes[2].insert);
  // The end: the text written from the field's start, the cursor hidden
  // behind it as the typing block.
  EXPECT_FALSE(rig.m.pc.video.cursor_visible());
  EXPECT_EQ(rig.m.pc.video.cursor_row(), 5);
  // Two characters written from column 11 leave the cursor in column 13.
  EXPECT_EQ(rig.m.pc.video.cursor_col(), 13);
  EXPECT_EQ(rig.m.pc.video.cursor_start_line(), 5);
  EXPECT_EQ(rig.m.pc.video.cursor_end_line(), 7);
}

// Twelve characters in a field of ten: the menu shell stops after J and the marks a and b survive
// in columns 21 and 22, while the calendar writes K and L over them. Fill behind a short text
// stays on screen after the edit, and typed blanks stay where they replaced it.
TEST(EditLineScreen, FinalWriteMenuShellKeepsToTheFieldCalendarWritesAll) {
  struct Case {
    EditorCopy copy;
    const char* text;
    const char* keys;
    std::string shown;  // columns 11-22 after the edit; the field is 11-20
  };
  const Case cases[] = {
      {EditorCopy::kMenuShell, "ABCDEFGHIJKL", "Enter", "ABCDEFGHIJab"},
      {EditorCopy::kCalendar, "ABCDEFGHIJKL", "Enter", "ABCDEFGHIJKL"},
      {EditorCopy::kMenuShell, "ABC", "Esc", "ABC" + Fill(7) + "ab"},
      {EditorCopy::kCalendar, "ABC", "Enter", "ABC" + Fill(7) + "ab"},
      {EditorCopy::kCalendar, "ABC", "End Space Space Enter", "ABC  " + Fill(5) + "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.copy == EditorCopy::kCalendar ? "calendar " : "menu shell ")
                                    << c.text << " " << c.keys);
    EditorRig rig(c.copy);
    MarkScreen(rig.m.pc);
    rig.text = c.text;
    rig.Script(c.keys);
    rig.Edit();
    EXPECT_EQ(PageText(rig.m.pc.video, 0, 5, 11, 12), c.shown);
    EXPECT_EQ(PageAttr(rig.m.pc.video, 0, 5, 11), Attr(rig, 3));
  }
}

// The calendar's footer has 68 characters, and its leading blank falls in column 5. That agrees
// with the centring of a selection prompt: (80 - 68 - 2) / 2 = 5.
TEST(EditLineScreen, CalendarShowsItsFooterOnTheCursorRowMenuShellNone) {
  for (const EditorCopy copy : {EditorCopy::kCalendar, EditorCopy::kMenuShell}) {
    EditorRig rig(copy);
    MarkScreen(rig.m.pc);
    const std::string before = PageRow(rig.m.pc.video, 0, 25);
    // The footer goes to the row the cursor is on when the edit starts, not to the field's row, so
    // the cursor is set apart from the field here.
    rig.m.pc.video.SetCursor(25, 1);
    rig.text = "AB";
    rig.Script("Enter");
    rig.Edit();
    const std::string footer = " [ Press <F1> for help, <Enter> when correct, <Esc> to cancel edit ]";
    if (copy == EditorCopy::kCalendar) {
      EXPECT_EQ(PageText(rig.m.pc.video, 0, 25, 5, 71), " " + footer + "  ");
      EXPECT_EQ(PageAttr(rig.m.pc.video, 0, 25, 10), Attr(rig, 2));
    } else {
      EXPECT_EQ(PageRow(rig.m.pc.video, 0, 25), before);
    }
  }
}

// A full field sounds different in the two programs, a tone for the value 40 in the calendar and a
// note in the menu shell. A refused key beeps alike in both.
TEST(EditLineScreen, FieldFullSoundAndRefusalBeepPerProgram) {
  struct Case {
    EditorCopy copy;
    double sound;
    const char* keys;
  };
  const Case cases[] = {
      {EditorCopy::kCalendar, 2.0, "Ins Z Enter"}, {EditorCopy::kMenuShell, 2.0, "Ins Z Enter"},
      {EditorCopy::kCalendar, 0.0, "Ins Z Enter"}, {EditorCopy::kMenuShell, 0.0, "Ins Z Enter"},
      {EditorCopy::kCalendar, 2.0, "Ctrl-G Enter"}, {EditorCopy::kMenuShell, 0.0, "Ctrl-G Enter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.copy == EditorCopy::kCalendar ? "calendar " : "menu shell ") +
                 c.keys + " sound " + std::to_string(c.sound));
    EditorRig rig(c.copy);
    rig.state.SoundSetting = c.sound;
    rig.text = "ABCDEFGHIJ";
    rig.Script(c.keys);
    rig.Edit();
    EXPECT_EQ(rig.text, "ABCDEFGHIJ");

    // The expected tones come from making the sound call directly on another machine with the same
    // setting, so the rows with sound 0 need no tone count of their own.
    testing_support::TestMachine expected;
    if (std::string(c.keys).starts_with("Ctrl-G")) {
      Beeps(expected.pc, c.sound, 1);
    } else if (c.copy == EditorCopy::kCalendar) {
      int16_t value = 40;
      ToneForValue(expected.pc, c.sound, value);
    } else {
      int16_t note = 40;
      int16_t length = 10;
      PlayNote(expected.pc, c.sound, note, length);
    }
    // The sizes must agree before the loop, which indexes both lists up to the expected size.
    ASSERT_EQ(rig.m.sink.tones.size(), expected.sink.tones.size());
    for (size_t i = 0; i < expected.sink.tones.size(); ++i) {
      EXPECT_EQ(rig.m.sink.tones[i].freq_hz, expected.sink.tones[i].freq_hz);
      EXPECT_EQ(rig.m.sink.tones[i].seconds, expected.sink.tones[i].seconds);
    }
  }
}

// Three things must hold together for F2 to act: the menu shell's copy, a DOS key that is on, and
// a hook that is set. Each of the last three rows takes one of them away, and the text stays DIR.
TEST(EditLineScreen, F2AppendsTheDosCommandOnlyInTheMenuShellWithTheKeyOn) {
  struct Case {
    EditorCopy copy;
    int16_t dos_key;
    bool hook;
    const char* edited;
  };
  const Case cases[] = {
      {EditorCopy::kMenuShell, 1, true, "DIR /W"},
      {EditorCopy::kMenuShell, 0, true, "DIR"},
      {EditorCopy::kMenuShell, 1, false, "DIR"},
      {EditorCopy::kCalendar, 1, true, "DIR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "calendar " << (c.copy == EditorCopy::kCalendar)
                                    << " key " << c.dos_key << " hook " << c.hook);
    EditorRig rig(c.copy);
    rig.text = "DIR";
    rig.dos_key = c.dos_key;
    rig.dos_answer = " /W";
    // Without a hook F2 must be passed over even though the key is on.
    if (!c.hook) rig.editor.dos_help = nullptr;
    rig.Script("F2 Enter");
    rig.Edit();
    EXPECT_EQ(rig.text, c.edited);
  }
}

// The first three fields set up the edit; top is the window's first row, and the two lines are
// those that differ between programs and settings.
struct HelpCase {
  EditorCopy copy;
  int16_t dos_key;
  int16_t row;
  int top;
  const char* line4;
  const char* line8;
};

void PrintTo(const HelpCase& c, std::ostream* os) {
  *os << (c.copy == EditorCopy::kCalendar ? "calendar" : "menu shell") << ", DOS key "
      << c.dos_key << ", field on row " << c.row;
}

// The window takes ten rows and its shadow one more. From row 13 on it goes above the field, with
// its top 11 rows up: row 24 gives 13, and the shadow ends on row 23. On smaller rows it goes
// below, with its top two rows down: row 12 gives 14.
const HelpCase kHelpCases[] = {
    {EditorCopy::kCalendar, 0, 24, 13, "<Ctrl-End>   Deletes to end-of-line",
     "<Alt-###>    Types ASCII character (001-254)    <Esc> to cancel edit"},
    {EditorCopy::kCalendar, 0, 12, 14, "<Ctrl-End>   Deletes to end-of-line",
     "<Alt-###>    Types ASCII character (001-254)    <Esc> to cancel edit"},
    {EditorCopy::kMenuShell, 1, 13, 2,
     "<Ctrl-End>   Deletes to end-of-line     <F2>        DOS commands",
     "<Alt-###>    Types ASCII character (001-255)    <Esc> to cancel edit"},
    {EditorCopy::kMenuShell, 0, 1, 3, "<Ctrl-End>   Deletes to end-of-line  ",
     "<Alt-###>    Types ASCII character (001-255)    <Esc> to cancel edit"},
};

// The window as it stands on a screen: frame, title and the eight lines.
void ExpectHelpWindow(const EditorRig& rig, const std::string& screen, const HelpCase& c) {
  const int t = c.top;
  // The frame runs from column 4 to 77 over rows t to t + 9, checked at two opposite corners.
  EXPECT_EQ(Cells(screen, t, 4, 1), "\xC9");
  EXPECT_EQ(Cells(screen, t + 9, 77, 1), "\xBC");
  EXPECT_EQ(Cells(screen, t, 31, 20), "[ EDIT HELP WINDOW ]");
  // The lines are first compared with the table's literals and then used to check the screen, so a
  // wrong wording cannot pass by being wrong in both places.
  const auto lines = EditHelpLines(c.copy, c.dos_key != 0);
  EXPECT_EQ(lines[3], c.line4);
  EXPECT_EQ(lines[7], c.line8);
  EXPECT_EQ(lines[0], "<Insert>     Toggles Insert on/off      <End>       End-of line");
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Cells(screen, t + 1 + i, 7, static_cast<int>(lines[i].size())), lines[i]);
    EXPECT_EQ(static_cast<uint8_t>(screen[CellOffset(t + 1 + i, 7) + 1]), Attr(rig, 9));
  }
  EXPECT_EQ(static_cast<uint8_t>(screen[CellOffset(t + 10, 79) + 1]), 0x08);  // shadow corner
}

TEST(EditLineHelp, WindowPlacedAboveOrBelowTheFieldWithEachProgramsLines) {
  for (const HelpCase& c : kHelpCases) {
    SCOPED_TRACE(testing::PrintToString(c));
    EditorRig rig(c.copy);
    MarkScreen(rig.m.pc);
    rig.row = c.row;
    rig.column = 2;
    rig.dos_key = c.dos_key;
    rig.text = "AB";
    rig.Script("F1");
    // Without the pause Enter could come while the window is still growing, and the screens
    // compared below would not hold all of it.
    rig.Pause(5'000'000);  // the window is grown before Enter comes
    rig.Script("Enter");
    rig.Edit();
    // The calendar's window can be read from the page after the edit. The menu shell has removed
    // its window by then, so the last frame presented is used.
    if (c.copy == EditorCopy::kCalendar) {
      // Left on screen when the edit ends.
      ExpectHelpWindow(rig, PageDump(rig.m.pc.video, 0), c);
    } else {
      // The screen shown while the editor waited for Enter.
      const PageMemory& shown = rig.m.console.last_frame();
      ExpectHelpWindow(rig, std::string(shown.begin(), shown.end()), c);
    }
  }
}

// Two rigs start from the same marked screen, and the helped one has the F1 keys in addition.
// Characters and attributes must match at the end, which also covers a letter typed while the
// window is open and F1 pressed again.
TEST(EditLineHelp, MenuShellGivesBackTheScreenByteForByte) {
  for (const char* keys : {"F1 Enter", "F1 X F1 Esc", "F1 F1 F1 Enter"}) {
    SCOPED_TRACE(keys);
    // The same edit without the help window is what the screen must be.
    EditorRig plain(EditorCopy::kMenuShell);
    EditorRig helped(EditorCopy::kMenuShell);
    for (EditorRig* rig : {&plain, &helped}) {
      MarkScreen(rig->m.pc);
      // A depth other than zero shows that the edit returns to the caller's level and does not
      // simply reset it.
      rig->windows.WindowDepth = 2;
      rig->row = 20;
      rig->text = "AB";
    }
    // The comparison edit needs the same typing and ending as the helped one, just without F1.
    plain.Script(std::string(keys).find('X') != std::string::npos ? "X Esc" : "Enter");
    helped.Script(keys);
    plain.Edit();
    helped.Edit();
    EXPECT_EQ(helped.text, plain.text);
    EXPECT_EQ(PageDump(helped.m.pc.video, 0), PageDump(plain.m.pc.video, 0));
    EXPECT_EQ(helped.windows.WindowDepth, 2);
  }
}

// The depth goes from 1 to 2 at the first F1. The second F1 neither opens another level nor closes
// this one, so the third probe still reads 2, and the end of the edit brings back 1.
TEST(EditLineHelp, MenuShellWindowOpensOneLevelWhileShown) {
  EditorRig rig(EditorCopy::kMenuShell);
  rig.windows.WindowDepth = 1;
  rig.text = "AB";
  rig.Script("F2 F1 F2 F1 F2 Enter");
  rig.Edit();
  ASSERT_EQ(rig.probes.size(), 3u);
  EXPECT_EQ(rig.probes[0].window_depth, 1);
  EXPECT_EQ(rig.probes[1].window_depth, 2);
  EXPECT_EQ(rig.probes[2].window_depth, 2);
  EXPECT_EQ(rig.windows.WindowDepth, 1);
}

}  // namespace
}  // namespace qel::editor_test
