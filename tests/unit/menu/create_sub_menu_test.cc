/*
 * Plays Ctrl-M in the menu editor with scripted keys and checks the sub-menu entry it writes. Each
 * run puts a menu file in place, queues all keys, and then calls Run, after which the saved select
 * file, the recorded frames and the hand-offs can be looked at. The first question picks the entry
 * by the key on its label, the second the key of the new menu's files. The last test calls the
 * label search directly on a Shell filled by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/menu_editor_rig.h"
#include "menu/create_sub_menu.h"

namespace qel::test {
namespace {

constexpr int kPromptRow = 11;

struct KeysCase {
  std::vector<std::string> keys;  // after Ctrl-M
  // The three commands as they stand in the file, joined by commas: answering K to the second
  // question gives "[MENU],K,K".
  std::string q_commands;         // entry Q's in the saved select file
};

void PrintTo(const KeysCase& c, std::ostream* os) {
  for (const std::string& key : c.keys) *os << key << " ";
}

TEST(CreateSubMenu, TheKeyShownOnTheMenuThenTheKeyOfItsFiles) {
  const KeysCase cases[] = {
      {{"q", "Esc"}, "[MENU],.,."},
      {{"q", "k"}, "[MENU],K,K"},
      {{"q", "."}, "[MENU],.,."},
      {{"q", "&"}, "[MENU],&,&"},
      // Enter names the blank templates' files.
      {{"q", "Enter"}, "[MENU],_,_"},
      // A key no label shows, Enter and an extended key ask again.
      {{";", "q", "Esc"}, "[MENU],.,."},
      {{"Enter", "q", "Esc"}, "[MENU],.,."},
      {{"F5", "q", "Esc"}, "[MENU],.,."},
      // Keys outside the file keys are not taken.
      {{"q", "*", "/", "k"}, "[MENU],K,K"},
  };
  for (const KeysCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    EditorRig rig;
    // Entry 17 is <Q>. It starts with a command of its own, so the test also shows that the old
    // command is replaced.
    rig.PutMenu({{17, "WP,,"}});
    // The two closing Esc keys are for what follows the questions, where the display editor opens.
    // Without them the script would run out of keys there.
    rig.Keys({"Ctrl-M"}).Keys(c.keys).Keys({"Esc", "Esc"});
    rig.Run();
    const std::string select = rig.Get("QELMENU.SEL");
    EXPECT_EQ(CommandsOf(select, "<Q>"), c.q_commands);
    // A second entry is checked so that a write to the wrong entry does not go unseen.
    EXPECT_EQ(CommandsOf(select, "<-_>"), ",,");
  }
}

TEST(CreateSubMenu, EscAtTheFirstQuestionChangesNothing) {
  EditorRig rig;
  rig.PutMenu({{17, "WP,,"}});
  const std::string before = rig.Get("QELMENU.SEL");
  // The "q" after Esc is the proof that the question is gone: it must act as an ordinary menu key
  // and run entry Q's command, which the hand-off "WP||" records.
  rig.Keys({"Ctrl-M", "Esc", "q"});
  rig.Run();
  EXPECT_EQ(rig.Get("QELMENU.SEL"), before);
  EXPECT_EQ(rig.actions.hand_offs, std::vector<std::string>{"WP||"});
}

TEST(CreateSubMenu, ItsPromptsAndThenTheDisplayEditorOnTheEntrysRow) {
  EditorRig rig;
  rig.PutMenu({});
  rig.Keys({"Ctrl-M", "q", "k", "Esc", "Esc"});
  rig.Run();
  const std::string first = rig.FrameShowing(kPromptRow, "Press <KEY> to be used to select the new menu:");
  // An empty string means no frame showed the text. The test stops here in that case, since the
  // attribute lookup below needs a real frame.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(DumpAttr(first, kPromptRow, 20), kPromptAttr);
  EXPECT_FALSE(rig.FrameShowing(kPromptRow, "Press <KEY> to be used for the menu files, use <.> for Main Menu:")
                   .empty());
  // Q is on row 6: the display editor selects it.
  const std::string editor = rig.FrameShowing(kPromptRow, "<Insert>/<Delete>");
  ASSERT_FALSE(editor.empty());
  EXPECT_EQ(DumpAttr(editor, 6, 1), kPromptAttr);
  // The row above keeps the menu colour, so the selection is on Q's row and has not spread.
  EXPECT_EQ(DumpAttr(editor, 5, 1), kMenuAttr);
}

TEST(CreateSubMenu, TheEntryIsTheFirstWhoseLabelShowsTheKey) {
  struct Case {
    std::string open, close;
    std::vector<std::string> labels;  // of entries 0, 1, ...
    char key;
    int entry;
  };
  // The lowest index wins, even on a poor label: with "x A>" at 1 and "<A>" at 2, key A gives 1.
  // The brackets must be those of the shell, so "<A>" is not found while the pair is "(" and ")".
  const Case cases[] = {
      {"<", ">", {"<*>", "<A>", "<B>"}, 'B', 2},
      {"<", ">", {"<*>", "<A>", "<B>"}, ';', kNoEntry},
      {"<", ">", {"<*>", "x A>", "<A>"}, 'A', 1},  // the key before the close bracket
      {"(", ")", {"<*>", "<A>"}, 'A', kNoEntry},    // labels keep their own brackets
      {"(", ")", {"(*)", "(A)"}, 'A', 1},
  };
  for (const Case& c : cases) {
    Shell shell;
    shell.OpenBracket = c.open;
    shell.CloseBracket = c.close;
    for (size_t i = 0; i < c.labels.size(); ++i) shell.entries[i].label = c.labels[i];
    EXPECT_EQ(EntryShowingKey(shell, c.key), c.entry) << c.open << " " << c.key;
  }
}

}  // namespace
}  // namespace qel::test
