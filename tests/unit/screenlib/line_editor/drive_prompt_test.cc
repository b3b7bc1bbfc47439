/*
 * Checks the prompt that picks a drive by one key or click, and the one that goes on to edit a
 * path on that drive. Both read a script queued on the editor rig before the call, and the path
 * prompt takes the drive's key first and the rest in its field. Results come back through the
 * strings passed in, which is why each case copies its literals into local strings. Two further
 * tests mark the whole screen beforehand and check which rows are cleared and where the texts,
 * colours and field fall.
 */
#include "screenlib/line_editor/drive_prompt.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "screenlib/color/color_select.h"
#include "tests/support/line_editor_rig.h"

namespace qel::editor_test {
namespace {

// Row of the drive and path lines. The drive prompt also clears the rows next to it and puts its
// hint two rows below.
constexpr int16_t kRow = 20;
constexpr int16_t kColumn = 5;

uint8_t Attr(const EditorRig& rig, int entry) { return ColorAttribute(rig.state.ColorTable[entry]); }

// The drive passed in, the input, and the string expected back in its place.
struct DriveCase {
  const char* drive;
  const char* keys;
  uint16_t click;  // buttons clicked after the keys, 0 for none
  const char* chosen;
};

void PrintTo(const DriveCase& c, std::ostream* os) {
  *os << "drive \"" << c.drive << "\", keys " << c.keys << ", click " << c.click;
}

// A letter becomes an upper-case drive with a colon, while Enter keeps the old drive in upper
// case, or empty if it was empty. Cancelling gives a bare X, which differs from X: for drive X,
// the answer of the middle button. The left button counts as the letter Y here and not as Enter,
// so C: turns into Y:.
TEST(DrivePrompt, LetterEnterEscAndClicks) {
  const DriveCase cases[] = {
      {"C:", "d", 0, "D:"},
      {"C:", "D", 0, "D:"},
      {"C:", "5 F1 Tab Home , d", 0, "D:"},  // anything else asks again
      {"C:", "Enter", 0, "C:"},
      {"", "Enter", 0, ""},
      {"c:", "Enter", 0, "C:"},
      {"C:", "Esc", 0, "X"},
      {"C:", "Ctrl-D Alt-D q", 0, "Q:"},
      {"C:", "", kMouseLeft, "Y:"},
      {"C:", "", kMouseRight, "N:"},
      {"C:", "", kMouseMiddle, "X:"},
      {"C:", "", kMouseLeft | kMouseRight, "X"},
  };
  for (const DriveCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    EditorRig rig(EditorCopy::kMenuShell, c.click != 0);
    rig.Script(c.keys);
    if (c.click != 0) rig.Click(c.click);
    std::string drive = c.drive;
    DrivePrompt(rig.m.pc, rig.state, 80, drive, kRow, kColumn, Color::kPrompts);
    EXPECT_EQ(drive, c.chosen);
  }
}

// The line's blank is in column 5, its words in 6 to 19, the drive in 21 and 22. An empty drive
// shows two fill characters there, so the length stays the same.
TEST(DrivePrompt, ShowsTheDriveOnClearedRowsWithTheCursorOnIt) {
  for (const char* drive : {"C:", ""}) {
    SCOPED_TRACE(drive);
    EditorRig rig(EditorCopy::kMenuShell);
    MarkScreen(rig.m.pc);
    rig.Script("Enter");
    std::string chosen = drive;
    DrivePrompt(rig.m.pc, rig.state, 80, chosen, kRow, kColumn, Color::kPrompts);
    const Video& video = rig.m.pc.video;
    const std::string shown = *drive ? drive : "\xB0\xB0";
    EXPECT_EQ(PageText(video, 0, kRow, 1, 23), "     Current Drive: " + shown + " ");
    EXPECT_EQ(PageAttr(video, 0, kRow, 5), Attr(rig, 2));
    EXPECT_EQ(PageAttr(video, 0, kRow, 21), Attr(rig, 3));
    EXPECT_EQ(PageAttr(video, 0, kRow, 23), Attr(rig, 10));
    const std::string hint = " < Press <KEY> for drive or <ENTER> for no change > ";
    EXPECT_EQ(PageText(video, 0, kRow + 2, 5, static_cast<int>(hint.size())), hint);
    EXPECT_EQ(PageAttr(video, 0, kRow + 2, 5), Attr(rig, 2));
    EXPECT_EQ(PageRow(video, 0, kRow - 1), std::string(80, ' '));
    EXPECT_EQ(PageRow(video, 0, kRow + 1), std::string(80, ' '));
    EXPECT_EQ(PageAttr(video, 0, kRow - 1, 1), Attr(rig, 10));
    // The marks must survive just outside the cleared block of rows 19 to 22.
    EXPECT_NE(PageRow(video, 0, kRow - 2), std::string(80, ' '));
    EXPECT_NE(PageRow(video, 0, kRow + 3), std::string(80, ' '));
    EXPECT_EQ(video.cursor_row(), kRow);
    EXPECT_EQ(video.cursor_col(), 21);
    EXPECT_TRUE(video.cursor_visible());
  }
}

// One script feeds both prompts, so its first accepted key settles the drive.
struct PathCase {
  const char* drive;
  const char* path;
  const char* keys;  // at the drive prompt, then in the path field
  const char* drive_after;
  const char* path_after;
};

void PrintTo(const PathCase& c, std::ostream* os) {
  *os << "\"" << c.drive << "\" \"" << c.path << "\": " << c.keys;
}

// Enter reduces a longer drive string to its letter and colon. Ctrl-End at the start empties the
// field before typing. Two backslashes around UTIL on each side leave one on each, and a lone pair
// leaves nothing. Esc in the field discards the typed NEW, while Esc at the drive gives X and the
// path is still asked for.
TEST(PathPrompt, DriveThenPathInUpperCaseWithoutOuterBackslashes) {
  const PathCase cases[] = {
      {"C:\\UTIL\\MENU", "UTIL\\MENU", "Enter Enter", "C:", "UTIL\\MENU"},
      {"C:", "OLD", "d Ctrl-End \\ u t i l \\ m e n u \\ Enter", "D:", "UTIL\\MENU"},
      // One backslash cut from each end, at most.
      {"C:", "OLD", "Enter Ctrl-End \\ U T I L \\ M E N U \\ Enter", "C:", "UTIL\\MENU"},
      {"C:", "OLD", "Enter Ctrl-End U T I L \\ \\ Enter", "C:", "UTIL\\"},
      {"C:", "OLD", "Enter Ctrl-End \\ \\ U T I L \\ \\ Enter", "C:", "\\UTIL\\"},
      {"C:", "OLD", "Enter Ctrl-End \\ Enter", "C:", ""},
      {"C:", "OLD", "Enter Ctrl-End \\ \\ Enter", "C:", ""},
      {"C:", "OLD", "Enter Ctrl-End \\ \\ \\ Enter", "C:", "\\"},
      {"C:", "OLD", "Enter Ctrl-End Enter", "C:", ""},
      {"C:", "menu", "Enter Enter", "C:", "MENU"},
      {"C:", "OLD", "Enter N E W Esc", "C:", "OLD"},
      {"C:", "OLD", "Esc Enter", "X", "OLD"},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    EditorRig rig(EditorCopy::kMenuShell);
    rig.Script(c.keys);
    std::string drive = c.drive;
    std::string path = c.path;
    PathPrompt(rig.editor, 80, drive, path, kRow, kColumn, Color::kPrompts);
    EXPECT_EQ(drive, c.drive_after);
    EXPECT_EQ(path, c.path_after);
  }
}

TEST(PathPrompt, EditsTheOldPathInA35ColumnFieldAfterTheDrive) {
  for (const char* keys : {"Enter F2 Enter", "Esc F2 Enter"}) {
    SCOPED_TRACE(keys);
    EditorRig rig(EditorCopy::kMenuShell);
    MarkScreen(rig.m.pc);
    rig.Script(keys);
    std::string drive = "C:\\UTIL";
    std::string path = "UTIL";
    PathPrompt(rig.editor, 80, drive, path, kRow, kColumn, Color::kPrompts);
    // The DOS-command key is off: F2 does nothing.
    EXPECT_TRUE(rig.probes.empty());
    const Video& video = rig.m.pc.video;
    // This uses the drive as the call left it: C: after Enter, X after Esc.
    const std::string line = " Current file path: " + drive + "\\";
    EXPECT_EQ(PageText(video, 0, kRow, 5, static_cast<int>(line.size())), line);
    EXPECT_EQ(PageAttr(video, 0, kRow, 5), Attr(rig, 2));
    // The label and drive take 23 cells after Enter and 22 after Esc, so the field starts in
    // column 28 or 27. It is 35 cells wide, the four letters and 31 fill characters, with one
    // blank after it.
    const int field = 5 + static_cast<int>(line.size());
    std::string expected = "UTIL";
    for (int i = 4; i < 35; ++i) expected += "\xB0";
    EXPECT_EQ(PageText(video, 0, kRow, field, 36), expected + " ");
    EXPECT_EQ(PageAttr(video, 0, kRow, field), Attr(rig, 3));
    // The drive prompt's hint stood on this row and must be gone once the path is edited.
    EXPECT_EQ(PageRow(video, 0, kRow + 2), std::string(80, ' '));
  }
}

}  // namespace
}  // namespace qel::editor_test
