// Keys typed faster than a program reads them and pasted text, on a whole
// virtual PC: the BIOS buffer's 15 keys and its beep, a paste typed into a
// line editor whole and never acting on the menu screen.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_machine.h"
#include "tests/support/line_editor_rig.h"
#include "tests/support/menu_rig.h"

namespace qel {
namespace {

TEST(TypedAndPasted, KeysTypedIntoAFullBufferAreDroppedWithOneShortBeep) {
  testing_support::TestMachine m;
  m.console.TypeAtOnce("abcdefghijklmnopqrst");  // while the program is busy
  m.clock.Advance(1000);
  std::string taken;
  BiosKey key;
  while (m.pc.TakeKey(key)) taken += static_cast<char>(key.ascii);
  EXPECT_EQ(taken, "abcdefghijklmno");
  ASSERT_EQ(m.sink.tones.size(), 1u) << "one beep while the first sounds";
  EXPECT_EQ(m.sink.tones[0].freq_hz, 1760.0);
  EXPECT_EQ(m.sink.tones[0].seconds, 1.0 / 16);
}

TEST(TypedAndPasted, ALineEditorTakesALongPasteWhole) {
  editor_test::EditorRig rig(EditorCopy::kMenuShell);
  rig.field_length = 60;
  const std::string pasted = "copy C:\\QEL\\QELCLDR.SKD A:\\ and then some more words here";
  rig.m.console.Paste(pasted, 50'000);
  rig.Script("Enter");
  rig.Edit();
  EXPECT_EQ(rig.text, pasted);
}

TEST(TypedAndPasted, APasteOnTheMenuScreenRunsNoEntry) {
  test::MenuRig rig;
  std::map<int, std::string> entries;
  for (int i = 0; i < kEntryCount; ++i) entries[i] = "CMD" + std::to_string(i) + ",,";
  rig.PutMenu(entries);
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "abc 123\r";
  rig.m.console.Paste(text, test::kSecond);
  rig.Keys({"Esc"}, 2);
  rig.Run();
  EXPECT_TRUE(rig.actions.calls.empty()) << rig.actions.calls.front();
}

}  // namespace
}  // namespace qel
