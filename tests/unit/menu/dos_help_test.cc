// The DOS command help viewer on the scripted console, called as the line
// editor's F2 calls it, and once through the menu editor's command field.

#include "menu/dos_help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/armed_mouse.h"
#include "tests/support/menu_editor_rig.h"
#include "tests/support/dos_lines.h"

namespace qel::test {
namespace {

constexpr int kPromptRow = 25;
constexpr char kCorrupt[] = "< 'QELBASE.HLP' file missing or corrupt! >";
constexpr char kIndexPrompt[] = "Use cursor keys or mouse to select command.";
constexpr char kPagePrompt[] = "Use cursor keys to scroll, <Esc> for Index";

std::string Fixture(const std::string& name) { return testing_support::ReadHostFile(std::string(QEL_FIXTURES) + "/" + name); }

struct HelpRig : EditorRig {
  HelpRig() { run.shell.MenuPath = "C:\\MENU"; }
  explicit HelpRig(const std::string& fixture) : HelpRig() { Put("QELBASE.HLP", Fixture(fixture)); }
  std::string Help() { return DosHelp(run); }
};

// The 75 columns of page text on a row of the last page screen.
std::string PageRow(const HelpRig& rig, int row) {
  return DumpRow(rig.LastFrameShowing(kPromptRow, kPagePrompt), row).substr(3, 75);
}

struct PickCase {
  std::vector<std::string> keys;
  std::string result;
};

void PrintTo(const PickCase& c, std::ostream* os) {
  for (const std::string& key : c.keys) *os << key << ' ';
}

TEST(DosHelp, TheCellsKeysPickAPageWhoseFirstLineComesBack) {
  const std::vector<std::string> to_row_23(19, "Down");
  std::vector<std::string> down_past_23 = to_row_23;
  down_past_23.insert(down_past_23.end(), {"Down", "Enter", "Enter"});
  std::vector<std::string> down_to_23 = to_row_23;
  down_to_23.insert(down_to_23.end(), {"Enter", "Enter"});
  const PickCase cases[] = {
      {{"Enter", "Enter"}, "cd DIR"},                 // a short name and its blanks
      {{"Down", "Enter", "Enter"}, "echo TEXT"},      // an empty cell: the first page
      {{"Right", "Enter", "Enter"}, "ls [FILE]"},
      {{"Right", "Left", "Enter", "Enter"}, "cd DIR"},
      {{"Right", "Up", "Enter", "Enter"}, "tail [FILE]"},  // row 4 right to row 23 left
      {{"Up", "Enter", "Enter"}, "zip ARCHIVE FILE"},      // row 4 left to row 23 right
      {down_past_23, "ls [FILE]"},                         // row 23 left to row 4 right
      {down_to_23, "tail [FILE]"},
      {{"Enter", "Esc", "Right", "Enter", "Enter"}, "ls [FILE]"},  // Esc on a page: the index
      {{"Esc"}, ""},
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    HelpRig rig("help_pages.hlp");
    rig.Keys(c.keys);
    EXPECT_EQ(rig.Help(), c.result);
  }
}

// With a mouse, Enter typed straight after a "y" (within one poll) opens
// the cursor's cell, not the one under the pointer: upper still holds the
// "Y" then, but it is no click.
TEST(DosHelp, EnterAfterAYOpensTheCursorsCell) {
  HelpRig rig("help_pages.hlp");
  testing_support::InstallArmedMouse(rig.pc, rig.run.screen);
  rig.script.Key("y", kSecond);
  rig.script.Key("Enter", kSecond);
  rig.Keys({"Enter"});
  EXPECT_EQ(rig.Help(), "cd DIR");
}

TEST(DosHelp, EscFromTheIndexGivesTheScreenBack) {
  HelpRig rig("help_pages.hlp");
  rig.pc.video.Write("under the viewer");
  const std::string before = PageDump(rig.pc.video, 0);
  rig.Keys({"Right", "Esc"});
  EXPECT_EQ(rig.Help(), "");
  EXPECT_EQ(PageDump(rig.pc.video, 0), before);
  const std::string index = rig.LastFrameShowing(kPromptRow, kIndexPrompt);
  EXPECT_EQ(DumpRow(index, 4).substr(41, 10), "ls        ");
  EXPECT_EQ(DumpAttr(index, 4, 42), kPromptAttr);
  EXPECT_EQ(DumpAttr(index, 4, 3), kMenuAttr);
}

struct ScrollCase {
  std::vector<std::string> keys;  // after the page is open
  std::string row_4;
  std::string row_23;
};

void PrintTo(const ScrollCase& c, std::ostream* os) {
  for (const std::string& key : c.keys) *os << key << ' ';
}

TEST(DosHelp, APageScrollsNoFurtherThanItsEnd) {
  const ScrollCase cases[] = {
      // ls: five lines and its end, the empty line repeated below.
      {{"Right", "Enter", "PgDn"}, "ls [FILE]", ""},
      {{"Right", "Enter", "Down"}, "ls [FILE]", ""},
      // tail: 30 lines; the top stops 20 lines above the closing empty line.
      {{"Right", "Up", "Enter", "PgDn"}, "  tail line 11", "  tail line 30"},
      {{"Right", "Up", "Enter", "PgDn", "PgDn"}, "  tail line 12", ""},
      {{"Right", "Up", "Enter", "PgDn", "Up"}, "  tail line 10", "  tail line 29"},
      {{"Right", "Up", "Enter", "Down", "PgUp"}, "tail [FILE]", "  tail line 20"},
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    HelpRig rig("help_pages.hlp");
    rig.Keys(c.keys).Keys({"Esc", "Esc"});
    EXPECT_EQ(rig.Help(), "");
    std::string row_4 = c.row_4;
    std::string row_23 = c.row_23;
    row_4.resize(75, ' ');
    row_23.resize(75, ' ');
    EXPECT_EQ(PageRow(rig, 4), row_4);
    EXPECT_EQ(PageRow(rig, 23), row_23);
  }
}

TEST(DosHelp, ThePageScreenStandsInTheFrame) {
  HelpRig rig("help_pages.hlp");
  rig.Keys({"Enter", "Esc", "Esc"});
  rig.Help();
  const std::string page = rig.LastFrameShowing(kPromptRow, kPagePrompt);
  EXPECT_EQ(DumpRow(page, 2).substr(33, 12), "DOS COMMANDS");
  EXPECT_EQ(DumpRow(page, 4).substr(0, 10), "\xBA  cd DIR ");
  EXPECT_EQ(DumpRow(page, 5).substr(3, 21), "  changes directory  ");
}

TEST(DosHelp, ASecondCallDoesNotReadACompletelyLoadedFileAgain) {
  HelpRig rig("help_pages.hlp");
  rig.Pause(20).Keys({"Enter", "Enter"});
  EXPECT_EQ(rig.Help(), "cd DIR");
  std::filesystem::remove(rig.Host("QELBASE.HLP"));
  rig.Keys({"Right", "Up", "Enter", "Enter"});
  EXPECT_EQ(rig.Help(), "tail [FILE]");
}

struct BadCase {
  std::string name;
  std::string bytes;  // empty: no file
  std::vector<std::string> keys;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

using test::CrLfLines;

// The index naming "last" at row 4, filler to line 2000, then its page.
std::string OverLongFile() {
  std::vector<std::string> lines(24);
  lines[3] = "  last";
  for (int n = 25; n <= 2000; ++n) lines.push_back("filler " + std::to_string(n));
  lines.insert(lines.end(), {"last", "", ""});
  return CrLfLines(lines);
}

std::string MegabyteLineFile() {
  std::vector<std::string> lines(24);
  lines[3] = "  cd";
  lines.insert(lines.end(), {"cd DIR", std::string(1 << 20, 'x'), "", ""});
  return CrLfLines(lines);
}

TEST(DosHelp, AMissingOrCorruptFileFlashesTheMessageAndGivesNothing) {
  const BadCase cases[] = {
      {"missing", "", {}},
      {"index only", Fixture("help_index_only.hlp"), {"Enter"}},
      {"index only, empty cell", Fixture("help_index_only.hlp"), {"Down", "Enter"}},
      {"truncated page", Fixture("help_truncated.hlp"), {"Enter"}},
      {"binary", Fixture("help_binary.hlp"), {"Enter"}},
      {"2001 lines", OverLongFile(), {"Enter"}},
      {"1 MB line", MegabyteLineFile(), {"Enter"}},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    HelpRig rig;
    if (!c.bytes.empty()) rig.Put("QELBASE.HLP", c.bytes);
    const std::string before = PageDump(rig.pc.video, 0);
    rig.Keys(c.keys);
    EXPECT_EQ(rig.Help(), "");
    const std::string flashed = rig.FrameShowing(kPromptRow, kCorrupt);
    ASSERT_FALSE(flashed.empty());
    EXPECT_EQ(DumpAttr(flashed, kPromptRow, 40), kErrorAttr);
    EXPECT_EQ(PageDump(rig.pc.video, 0), before);
  }
}

// Every name of the installed file's index opens a page beginning with it.
TEST(DosHelp, TheInstalledFileHasAPageForEveryNameInItsIndex) {
  const std::vector<std::string> lines = FileLines(Fixture("../../data/QELBASE.HLP"));
  ASSERT_GE(lines.size(), 24U);
  for (int cell = 0; cell < 40; ++cell) {
    const std::string& line = lines[static_cast<size_t>(3 + cell % 20)];
    const size_t column = cell < 20 ? 2 : 41;
    std::string name = line.size() > column ? line.substr(column, 10) : std::string();
    name = name.substr(0, name.find(' '));
    if (name.empty()) continue;
    SCOPED_TRACE(name);
    HelpRig rig("../../data/QELBASE.HLP");
    rig.Keys(std::vector<std::string>(static_cast<size_t>(cell), "Down")).Keys({"Enter", "Enter"});
    const std::string result = rig.Help();
    EXPECT_TRUE(result == name || result.starts_with(name + " ")) << result;
  }
}

// F2 in the command field of Alt with a key: the chosen syntax is appended
// to what was typed and saved with the entry.
TEST(DosHelp, F2AppendsTheChosenSyntaxToTheCommandBeingEdited) {
  HelpRig rig("help_pages.hlp");
  rig.PutMenu({});
  rig.Keys({"Alt-A"}).Type("sudo ").Keys({"F2", "Right", "Enter", "Enter"});
  rig.Keys({"Enter", "Enter", "Enter", "Esc", "Esc"});
  rig.Run();
  EXPECT_EQ(CommandsOf(rig.Get("QELMENU.SEL"), "<A>"), "sudo ls [FILE],,");
}

}  // namespace
}  // namespace qel::test
