/*
 * Plays scripted keystrokes through the whole menu and checks what the command editor leaves
 * behind: the stored select file, the frames drawn on the way and the commands handed off. A test
 * puts a menu in place, queues its keys and then calls Run, which plays them to the end, so a copy
 * of the file for comparison has to be taken before Run. The script must also end the menu itself,
 * by Esc or by a letter whose entry has a command.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/menu_editor_rig.h"

namespace qel::test {
namespace {

// Rows of the ten-line menu: the question and prompts on row 11, the
// command field on row 9 from column 21.
constexpr int kPromptRow = 11;
constexpr int kFieldRow = 9;

struct DigitCase {
  std::string alt_key;
  std::string answer;
  std::string question;  // row 11 from column 1
  std::string edited;    // label of the entry whose command 1 becomes NEW; empty: none
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of DigitCase;
// PrintToString then names a failing case by its keys.
void PrintTo(const DigitCase& c, std::ostream* os) { *os << c.alt_key << " then " << c.answer; }

TEST(EditCommands, ADigitKeyAsksWhetherTheSymbolOnItsKeyIsMeant) {
  const DigitCase cases[] = {
      {"Alt-1", "y", "     Do you want the <!> key (y/N)?", "<!>"},
      {"Alt-1", "n", "     Do you want the <!> key (y/N)?", "<1>"},
      {"Alt-1", "Enter", "     Do you want the <!> key (y/N)?", "<1>"},
      {"Alt-8", "Y", "     Do you want the <*> key (y/N)?", "<*>"},
      {"Alt-9", "y", "     Do you want the <(> key (y/N)?", "<(>"},
      {"Alt-0", "y", "     Do you want the <)> key (y/N)?", "<)>"},
      // Esc edits nothing; the keys after it go to the menu, the last Esc ends it.
      {"Alt-1", "Esc", "     Do you want the <!> key (y/N)?", ""},
  };
  for (const DigitCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    EditorRig rig;
    rig.PutMenu({});
    const std::string before = rig.Get("QELMENU.SEL");
    // The three Enters accept commands 1 to 3, the first Esc leaves the display editor that
    // follows, and the second ends the menu.
    rig.Keys({c.alt_key, c.answer}).Type("NEW").Keys({"Enter", "Enter", "Enter", "Esc", "Esc"});
    rig.Run();
    const std::string asked = rig.FrameShowing(kPromptRow, "Do you want");
    // An empty string means that no frame showed the question, and DumpRow needs a real frame.
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(DumpRow(asked, kPromptRow).substr(0, c.question.size()), c.question);
    EXPECT_EQ(DumpAttr(asked, kPromptRow, 6), kPromptAttr);
    if (c.edited.empty()) {
      EXPECT_EQ(rig.Get("QELMENU.SEL"), before);
    } else {
      // Commands 2 and 3 stay empty, which leaves just their two separating commas.
      EXPECT_EQ(CommandsOf(rig.Get("QELMENU.SEL"), c.edited), "NEW,,");
    }
  }
}

TEST(EditCommands, TheFieldStandsBehindTheKeyAndTheCommandsNumber) {
  EditorRig rig;
  rig.PutMenu({{2, "WP,spell,"}});
  rig.Keys({"Alt-B", "Enter", "Enter", "Enter", "Esc", "Esc"});
  rig.Run();
  const std::string second = rig.LastFrameShowing(kFieldRow, "Command(2)");
  ASSERT_FALSE(second.empty());
  // The text before the field fills columns 1 to 20. The field is 5 + 53 = 58 columns wide, from
  // 21 to 78, and a blank and the border complete the 80.
  EXPECT_EQ(DumpRow(second, kFieldRow),
            "|  <B>  Command(2): spell" + std::string(53, '\xB0') + " |");
  EXPECT_EQ(DumpAttr(second, kFieldRow, 4), kMenuAttr);
  EXPECT_EQ(DumpAttr(second, kFieldRow, 21), kBlockAttr);
  EXPECT_NE(DumpRow(second, kPromptRow)
                .find(" Press <F1> Help, <F2> get DOS command, or <ENTER> when Command is correct:"),
            std::string::npos);
  EXPECT_EQ(DumpAttr(second, kPromptRow, 4), kPromptAttr);
}

TEST(EditCommands, ACommaIsStoredAsASemicolonAndTheMessageFlashesOnTheNextRedraw) {
  EditorRig rig;
  rig.PutMenu({});
  // A stored comma would split the command in two, as commas separate the three commands in the
  // file. The closing a runs the entry, so the hand-off shows that memory holds the same text as
  // the file.
  rig.Keys({"Alt-A"}).Type("COPY A,B C,D").Keys({"Enter", "Enter", "Enter", "Esc"}).Pause(8).Keys({"a"});
  rig.Run();
  EXPECT_EQ(CommandsOf(rig.Get("QELMENU.SEL"), "<A>"), "COPY A;B C;D,,");
  const std::string flashed = rig.FrameShowing(25, "< Commas cannot be used in commands! >");
  ASSERT_FALSE(flashed.empty());
  // Not while the editors are on the screen: on the menu drawn after them.
  EXPECT_EQ(DumpRow(flashed, kPromptRow), std::string(80, ' '));
  EXPECT_EQ(DumpAttr(flashed, 25, 22), kErrorAttr);
  EXPECT_EQ(rig.actions.hand_offs, std::vector<std::string>{"COPY A;B C;D||"});
}

TEST(EditCommands, EscKeepsTheFileAndTheEarlierCommandsOnlyInMemory) {
  EditorRig rig;
  rig.PutMenu({{1, "OLD,two,"}});
  const std::string before = rig.Get("QELMENU.SEL");
  // Enter accepts command 1 and Esc cancels at command 2, so the a hands off NEW beside the
  // untouched two.
  rig.Keys({"Alt-A", "Ctrl-End"}).Type("NEW").Keys({"Enter", "Esc"}).Pause(8).Keys({"a"});
  rig.Run();
  EXPECT_EQ(rig.Get("QELMENU.SEL"), before);
  EXPECT_FALSE(rig.FrameShowing(25, "< Change Canceled! >").empty());
  EXPECT_EQ(rig.actions.hand_offs, std::vector<std::string>{"NEW|two|"});
}

struct MarkerCase {
  std::string typed[3];
  std::string stored;
};

void PrintTo(const MarkerCase& c, std::ostream* os) {
  *os << c.typed[0] << " / " << c.typed[1] << " / " << c.typed[2];
}

TEST(EditCommands, TheSubMenuMarkerInAnyCaseKeepsOneKeyPerFile) {
  // A marker anywhere in command 1 replaces that whole command, and the other two shrink to their
  // first character in upper case: abc becomes A, an empty one stays empty. Without the brackets,
  // menu is an ordinary command and is stored as typed.
  const MarkerCase cases[] = {
      {{"[menu]", "abc", "bcd"}, "[MENU],A,B"},
      {{"go [Menu] now", "", "z"}, "[MENU],,Z"},
      {{"menu", "abc", "b"}, "menu,abc,b"},
  };
  for (const MarkerCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    EditorRig rig;
    rig.PutMenu({});
    rig.Keys({"Alt-Q"});
    for (const std::string& typed : c.typed) rig.Type(typed).Keys({"Enter"});
    rig.Keys({"Esc", "Esc"});
    rig.Run();
    EXPECT_EQ(CommandsOf(rig.Get("QELMENU.SEL"), "<Q>"), c.stored);
  }
}

TEST(EditCommands, TheDisplayEditorFollowsOnTheEntrysRow) {
  EditorRig rig;
  rig.PutMenu({});
  // Row 5 shows <A>: Tab edits it with the cursor on the key.
  rig.Keys({"Alt-A", "Enter", "Enter", "Enter", "Tab", "Z", "Enter", "Esc"});
  rig.Run();
  // The lines count from 0, so index 4 is row 5.
  EXPECT_EQ(FileLines(rig.Get("QELMENU.DAT"))[4],
            "|     <Z> Alpha      <B> Beta      <C> Gamma                                   |");
}

}  // namespace
}  // namespace qel::test
