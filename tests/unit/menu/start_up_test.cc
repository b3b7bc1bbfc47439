#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "menu/path_definition.h"
#include "tests/support/menu_rig.h"

namespace qel::test {
namespace {

using Calls = std::vector<std::string>;

TEST(StartUp, AStartFromDosShowsTheBannerOnRow25AndTheMainMenu) {
  MenuRig rig;
  rig.PutMenu({});
  rig.Keys({"Alt-A", "Esc"});
  rig.Run();
  ASSERT_EQ(rig.actions.calls.size(), 1u);
  const std::string& screen = rig.actions.screens[0];
  EXPECT_EQ(DumpRow(screen, 25).substr(6, 19), "QelMenu Version 5.9");
  EXPECT_EQ(DumpRow(screen, 25).substr(0, 6), std::string(6, ' '));
  EXPECT_EQ(DumpRow(screen, 1), TenLineMenu()[0]);
  EXPECT_EQ(DumpRow(screen, 2).substr(4, 15), "Sunday  20DEC26");
}

TEST(StartUp, AnIncompletePathDefinitionIsAskedForAndStored) {
  MenuRig rig;
  rig.Put("QELMENU.SEL", SelectFile({{1, "CMD1,,"}}, "X,C:\\,MENU"));
  rig.Put("QELMENU.DAT", DisplayFile(TenLineMenu()));
  // After the flashed message: drive C, the path MENU kept with Enter.
  rig.Keys({"c", "Enter", "a"}, 4);
  rig.Run();
  EXPECT_EQ(rig.Get("QELMENU.SEL").substr(0, 16), "X,C:\\MENU,MENU\r\n");
  ASSERT_EQ(rig.actions.calls, Calls{"HandOff C:\\MENU,MENU,QELMENU.SEL,QELMENU.DAT|CMD1||"});
}

TEST(StartUp, EscAtTheDrivePromptEndsTheShell) {
  MenuRig rig;
  // The path line is still shown after the drive prompt; Enter ends it.
  rig.Keys({"Esc", "Enter"}, 4);
  rig.Run();  // no select file at all
  EXPECT_TRUE(rig.actions.calls.empty());
  EXPECT_EQ(PageRow(rig.m.pc.video, 0, 18), std::string(80, ' '));
}

TEST(StartUp, ADisplayFileEndingBeforeItsMarkerEndsTheShellWithAMessage) {
  MenuRig rig;
  rig.Put("QELMENU.SEL", SelectFile({}));
  rig.Put("QELMENU.DAT", "+--+\r\n| title\r\n");
  rig.Run();
  EXPECT_TRUE(rig.actions.calls.empty());
  EXPECT_NE(PageRow(rig.m.pc.video, 0, 24).find("DISPLAY FILE 'C:\\MENU\\QELMENU.DAT' CORRUPT OR MISSING!"),
            std::string::npos);
}

// A sub-menu whose select file a command removed: back from the launcher the
// main menu is shown with the sub-menu's not-available message, and its
// entries run, instead of the path prompt coming back for ever.
TEST(StartUp, ASubMenuWhoseSelectFileVanishedGoesBackToTheMainMenu) {
  MenuRig rig;
  rig.PutMenu({{1, "CMD1,,"}});
  rig.Put("QELMENUU.DAT", DisplayFile({"+--+", "|  MENU U", "+--+"}));
  rig.Put("QELPASS.DAT", "C:\\MENU,MENU,\r\nQELMENUU.SEL,QELMENUU.DAT,\r\nrm QELMENUU.SEL,,\r\n");
  rig.Keys({"a"}, 4);
  rig.Run();
  ASSERT_EQ(rig.actions.calls, Calls{"HandOff C:\\MENU,MENU,QELMENU.SEL,QELMENU.DAT|CMD1||"});
  EXPECT_NE(DumpRow(rig.actions.screens[0], 25).find("[ QELMENUU.SEL not available! ]"), std::string::npos);
  EXPECT_EQ(DumpRow(rig.actions.screens[0], 1), TenLineMenu()[0]);
}

// A hand-off file the start-up cannot use is a start from DOS in the current
// directory (banner and main menu), and Esc deletes it.
TEST(StartUp, AnUnusableHandOffFileIsIgnoredAndDeletedAtEsc) {
  const struct {
    const char* name;
    const char* bytes;
  } cases[] = {
      {"garbage", "\xB0\xB3\x01 no menu here\r\n\xFF\xFE,\"\r\nx,y,z\r\n"},
      {"a menu directory that is not there", "C:\\GONE,GONE,\r\nQELMENU.SEL,QELMENU.DAT,\r\nWP,,\r\n"},
      {"neither its select file nor the main one", "C:\\MENU\\SUB,MENU\\SUB,\r\nQELMENUK.SEL,QELMENUK.DAT,\r\n,,\r\n"},
      {"fewer than four items", "C:\\MENU,MENU,\r\nQELMENUK.SEL\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MenuRig rig;
    rig.PutMenu({{1, "CMD1,,"}});
    std::filesystem::create_directory(rig.Host("SUB"));
    rig.Put("QELPASS.DAT", c.bytes);
    rig.Keys({"Alt-A", "Esc"});
    rig.Run();
    ASSERT_EQ(rig.actions.calls, Calls{"EditCommands 1"});
    EXPECT_EQ(DumpRow(rig.actions.screens[0], 25).substr(6, 19), "QelMenu Version 5.9");
    EXPECT_EQ(DumpRow(rig.actions.screens[0], 1), TenLineMenu()[0]);
    EXPECT_FALSE(rig.Has("QELPASS.DAT"));
  }
}

// Bytes that are no menu file: every byte value, commas, quotes, CR and LF.
std::string Garbage(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

struct BadFiles {
  std::string what;
  std::string select;  // "" leaves the file out
  std::string display;
  int escs;  // the Esc keys that end the shell: 2 at the drive prompt and the path line, 1 in the key loop
};

void PrintTo(const BadFiles& c, std::ostream* os) { *os << c.what; }

// Each case ends as the user ends it, with Esc at the drive prompt and in
// the path line or with Esc in the key loop, or with the corrupt display
// file message; nothing is started, no hand-off is left and neither file
// is changed. The console stops a run that waits for more.
TEST(StartUp, BadMenuFilesNeverCrashOrHangTheShell) {
  const std::string good_select = SelectFile({{1, "CMD1,,"}});
  const std::string good_display = DisplayFile(TenLineMenu());
  const std::string long_line(1 << 20, 'x');
  const BadFiles cases[] = {
      {"binary select file", Garbage(4000, 1), good_display, 2},
      {"binary display file", good_select, Garbage(4000, 2), 0},
      {"both binary", Garbage(300, 3), Garbage(300, 4), 2},
      {"truncated select file", good_select.substr(0, good_select.size() / 2), good_display, 2},
      {"truncated display file", good_select, good_display.substr(0, 300), 0},
      {"select file of one 1 MB line", long_line, good_display, 2},
      {"1 MB label", SelectFile({{1, long_line + ",,"}}), good_display, 1},
      {"1 MB display line", good_select, DisplayFile({long_line, "|  <A>" + long_line, "| key:" + long_line}), 1},
      {"empty files", "\r\n", "\r\n", 2},
      {"no files", "", "", 2},
      {"display file missing", good_select, "", 2},
      {"unclosed quote", "\"QELMENU,C:\\MENU,MENU\r\n" + good_select, "\"" + good_display, 2},
      {"no line ends", std::string(5000, ','), std::string(5000, '<'), 2},
  };
  constexpr double kApart = 100;  // seconds between the Esc keys, less than the blanker's wait
  for (const BadFiles& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    MenuRig rig;
    if (!c.select.empty()) rig.Put("QELMENU.SEL", c.select);
    if (!c.display.empty()) rig.Put("QELMENU.DAT", c.display);
    const int64_t start = rig.m.clock.Now().micros_since_midnight;
    rig.Keys({"Esc", "Esc", "Esc", "Esc"}, kApart, kApart);
    rig.Run();
    const int64_t ran = rig.m.clock.Now().micros_since_midnight - start;
    EXPECT_EQ(ran / static_cast<int64_t>(kApart * kSecond), c.escs) << "ran " << ran / kSecond << " s";
    EXPECT_TRUE(rig.actions.calls.empty());
    EXPECT_FALSE(rig.Has("QELPASS.DAT"));
    EXPECT_EQ(rig.Has("QELMENU.SEL") ? rig.Get("QELMENU.SEL") : "", c.select);
    EXPECT_EQ(rig.Has("QELMENU.DAT") ? rig.Get("QELMENU.DAT") : "", c.display);
    const std::string corrupt = c.escs == 0 ? "DISPLAY FILE 'C:\\MENU\\QELMENU.DAT' CORRUPT OR MISSING!" : "";
    for (int row = 1; row <= 25; ++row) {
      std::string text = PageRow(rig.m.pc.video, 0, row);
      if (!corrupt.empty() && row == 24 && text.find(corrupt) != std::string::npos) continue;
      EXPECT_EQ(text, std::string(80, ' ')) << "row " << row << " of the screen the shell leaves";
    }
  }
}

}  // namespace
}  // namespace qel::test
