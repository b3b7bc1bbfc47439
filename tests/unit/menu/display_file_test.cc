/*
 * Checks how display files are read into the numbered slots of a Shell, written back, and stamped
 * with the menu's key. The marker line "<*>" divides a file: DisplayCount counts the lines before
 * it, while the marker and the lines after it take slots of their own. The save tests read or fill
 * a shell first, then compare the written file byte for byte. The stamp and template tests need no
 * disk and work on a Shell alone.
 */
#include "menu/display_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/menu/menu_dir.h"

namespace qel {
namespace {

using test::EscapedLines;
using test::Fixture;

struct ReadCase {
  const char* fixture;  // nullptr: no file at all
  DisplayRead result;
  int count;  // DisplayCount
  // Usually larger than count, because the marker takes a slot too: four lines and a marker give
  // count 4 and last 5.
  int last;   // last slot that is not empty
  int slot;   // a slot to look at, and its text
  const char* text;
  const char* message;
  const char* path_part;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << (c.fixture ? c.fixture : "(missing file)"); }

// The blank-line case has text in slot 16 but none in slot 15, so an empty line inside the file
// keeps its slot. The case of more than 50 lines still loads: slot 50 is filled, the rest is
// dropped, and a message says so.
const ReadCase kReadCases[] = {
    {"menu_display_no_marker.dat", DisplayRead::kCorrupt, 0, 10, 10, "\xBA row 10 \xBA",
     " <  DISPLAY FILE 'C:\\MENU\\QELMENU.DAT' CORRUPT OR MISSING! > ", "MENU"},
    {"menu_display_26_lines.dat", DisplayRead::kLoaded, 25, 26, 26, "\xBA row 26 \xBA", "", "MENU"},
    {"menu_display_over_50.dat", DisplayRead::kLoaded, 10, 50, 50, "extra 39",
     "[ Only 50 lines of QELMENU.DAT are kept! ]", "MENU"},
    {"menu_display_comma_line.dat", DisplayRead::kLoaded, 4, 5, 4, "right \xBA", "", "MENU"},
    {"menu_display_extra_blank.dat", DisplayRead::kLoaded, 12, 16, 15, "", "", "MENU"},
    {nullptr, DisplayRead::kNotOpened, 0, 0, 1, "", "", ""},
};

class DisplayReadCases : public test::MenuDir, public testing::WithParamInterface<ReadCase> {};

TEST_P(DisplayReadCases, FillsTheSlotsAndReportsAsLoadMenuDoes) {
  const ReadCase& c = GetParam();
  if (c.fixture != nullptr) Put("QELMENU.DAT", Fixture(c.fixture));
  // Old text must not survive a read. Apart from the file that fills all 50 slots, each case
  // expects its last used slot below 40, so a slot 40 left uncleared would make the search below
  // stop there and fail.
  shell_.DisplayLines[40] = "left from an earlier menu";

  EXPECT_EQ(ReadDisplayFile(*dos_, shell_), c.result);
  // After a corrupt read the count is not looked at; the 0 in that table row is just a filler.
  if (c.result != DisplayRead::kCorrupt) {
    EXPECT_EQ(shell_.DisplayCount, c.count);
  }
  // Searches down from the top slot, so empty lines between filled ones do not end the search
  // early. It reaches 0 when all slots are empty, as after a missing file.
  int last = kDisplaySlots;
  while (last > 0 && shell_.DisplayLines[last].empty()) --last;
  EXPECT_EQ(last, c.last);
  EXPECT_EQ(shell_.DisplayLines[c.slot], c.text);
  EXPECT_EQ(shell_.PendingMessage, c.message);
  // PathPart comes out empty for the file that could not be opened, but a corrupt file leaves it
  // at "MENU".
  EXPECT_EQ(shell_.PathPart, c.path_part);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DisplayReadCases, testing::ValuesIn(kReadCases));

class DisplaySave : public test::MenuDir {};

// Lines after the end marker are written back, an empty one among them too.
TEST_F(DisplaySave, ReadThenSaveChangesNothing) {
  const std::string bytes = Fixture("menu_display_extra_blank.dat");
  Put("QELMENU.DAT", bytes);
  ASSERT_EQ(ReadDisplayFile(*dos_, shell_), DisplayRead::kLoaded);
  ASSERT_EQ(SaveDisplayFile(*dos_, shell_), kDosOk);
  EXPECT_EQ(Get("QELMENU.DAT"), bytes) << EscapedLines(Get("QELMENU.DAT"));
}

// Lines before the marker are items: one holding a comma or blanks at its
// ends is quoted and comes back whole; the lines after the marker stay lines.
TEST_F(DisplaySave, QuotedLinesComeBackWhole) {
  // Four lines stand before the marker, the last of them an empty one written as a pair of quotes.
  // The line after the marker holds a comma and quotes of its own and must come back without being
  // quoted again.
  const std::string bytes =
      "\xBA title \xBA\r\n\"\xBA <W> Word, Excel \xBA\"\r\n\"   centred   \"\r\n\"\"\r\n<*>\r\nafter, \"kept\"\r\n";
  Put("QELMENU.DAT", bytes);
  ASSERT_EQ(ReadDisplayFile(*dos_, shell_), DisplayRead::kLoaded);
  EXPECT_EQ(shell_.DisplayCount, 4);
  EXPECT_EQ(shell_.DisplayLines[2], "\xBA <W> Word, Excel \xBA");
  EXPECT_EQ(shell_.DisplayLines[3], "   centred   ");
  ASSERT_EQ(SaveDisplayFile(*dos_, shell_), kDosOk);
  // The comparison also shows that quotes are added just where needed: the title line has no comma
  // or outer blanks and stays bare.
  EXPECT_EQ(Get("QELMENU.DAT"), bytes) << EscapedLines(Get("QELMENU.DAT"));
}

TEST_F(DisplaySave, WritesBelowMenuPath) {
  // The directory is made first so that the save has somewhere to put the file. MenuPath and
  // DisplayFileName together give its place.
  std::filesystem::create_directory(Host("SUB"));
  shell_.MenuPath = "C:\\MENU\\SUB";
  shell_.DisplayFileName = "QELMENUK.DAT";
  shell_.DisplayLines[1] = "one";
  shell_.DisplayLines[2] = "<*>";
  // The marker in slot 2 is not counted, yet it is written out.
  shell_.DisplayCount = 1;
  ASSERT_EQ(SaveDisplayFile(*dos_, shell_), kDosOk);
  EXPECT_EQ(Get("SUB/QELMENUK.DAT"), "one\r\n<*>\r\n");
}

struct StampCase {
  const char* name;
  const char* file_name;
  std::string line2;
  int count;
  std::string stamped;
};

void PrintTo(const StampCase& c, std::ostream* os) { *os << c.name; }

// One border, 78 blanks and one border make a full row of 80. This must stay above the table that
// uses it: objects in one source file are constructed in order, and the table copies this string
// while it is being built.
const std::string kFramed = "\xBA" + std::string(78, ' ') + "\xBA";

// The first case adds up as 7 characters of title and 69 blanks, which is 76, then Q in column 77
// and 3 blanks to reach 80. The line of 81 characters is neither padded nor cut: 76, the key and 4
// more.
const StampCase kStampCases[] = {
    {"sub-menu key padded to column 77", "QELMENUQ.DAT", "\xBA title", 5,
     "\xBA title" + std::string(69, ' ') + "Q" + std::string(3, ' ')},
    {"framed line keeps its border", "QELMENU7.DAT", kFramed, 5, kFramed.substr(0, 76) + "7" + kFramed.substr(77)},
    {"the template's own key", "QELMENU_.DAT", kFramed, 5, kFramed.substr(0, 76) + "_" + kFramed.substr(77)},
    {"longer line keeps its length", "QELMENUQ.DAT", std::string(81, 'x'), 5,
     std::string(76, 'x') + "Q" + std::string(4, 'x')},
    {"main menu unchanged", "QELMENU.DAT", "\xBA title", 5, "\xBA title"},
    {"short name unchanged", "QEL.DAT", "\xBA title", 5, "\xBA title"},
    {"end marker in line 2 unchanged", "QELMENUQ.DAT", "<*>", 1, "<*>"},
};

class Stamp : public testing::TestWithParam<StampCase> {};

TEST_P(Stamp, PutsTheMenuKeyIntoTheTitle) {
  const StampCase& c = GetParam();
  Shell shell;
  shell.DisplayFileName = c.file_name;
  shell.DisplayLines[2] = c.line2;
  shell.DisplayCount = static_cast<int16_t>(c.count);
  StampMenuKey(shell);
  EXPECT_EQ(shell.DisplayLines[2], c.stamped);
}

INSTANTIATE_TEST_SUITE_P(Cases, Stamp, testing::ValuesIn(kStampCases));

TEST(DisplayTemplate, TakesTheLinesUpToTheMarker) {
  Shell shell;
  ASSERT_EQ(ReadDisplayTemplate("top\r\ntitle\r\n<*>\r\nnot copied\r\n", shell), kDosOk);
  EXPECT_EQ(shell.DisplayCount, 2);
  // Unlike a display file that is read from disk, a template gives up what follows its marker: the
  // marker is written again, "not copied" is not.
  EXPECT_EQ(DisplayFileBytes(shell), "top\r\ntitle\r\n<*>\r\n");
  // Without a marker the template runs out of input, which is reported as an error and not taken
  // as the end of the lines.
  EXPECT_EQ(ReadDisplayTemplate("top\r\ntitle\r\n", shell), kDosInputPastEnd);
}

}  // namespace
}  // namespace qel
