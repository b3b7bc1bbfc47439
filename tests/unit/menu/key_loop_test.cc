/*
 * Feeds keys and mouse clicks to the menu's key loop and checks which action follows, what the
 * screen showed at that moment and which notes sounded. The rig records requested actions as text
 * in actions.calls and the screen at the same index in actions.screens, so several tests add a
 * harmless action such as Alt-A just to catch the screen. Files and input are set up first; Run
 * then plays them until Esc or a successful hand-off ends the loop. The last tests open the help
 * windows, once directly and once from the loop.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "menu/help_windows.h"
#include "menu/key_loop.h"
#include "tests/support/menu_rig.h"
#include "screenlib/sound/sounds.h"

namespace qel::test {
namespace {

using Calls = std::vector<std::string>;

// How a recorded hand-off from the main menu begins; the three commands follow, joined by bars, so
// entry 1 with one command ends in "|CMD1||".
constexpr char kMainHandOff[] = "HandOff C:\\MENU,MENU,QELMENU.SEL,QELMENU.DAT|";

// Entry i runs "CMD<i>".
std::map<int, std::string> EveryEntryWithACommand() {
  // The number in the command tells which entry was chosen; commands 2 and 3 stay empty.
  std::map<int, std::string> entries;
  for (int i = 0; i < kEntryCount; ++i) entries[i] = "CMD" + std::to_string(i) + ",,";
  return entries;
}

// The tones PlayNote gives for a note of length 10.
std::vector<double> NoteFrequencies(int16_t code) {
  // The note is played on a separate machine and its frequencies are taken from there, so the
  // tests hold no table of tones and follow PlayNote if it changes.
  testing_support::TestMachine reference;
  int16_t length = 10;
  PlayNote(reference.pc, 2.0, code, length);
  std::vector<double> freqs;
  for (const auto& tone : reference.sink.tones) freqs.push_back(tone.freq_hz);
  return freqs;
}

std::vector<double> Frequencies(const MenuRig& rig) {
  std::vector<double> freqs;
  for (const auto& tone : rig.m.sink.tones) freqs.push_back(tone.freq_hz);
  return freqs;
}

struct KeyCase {
  std::string key;
  Calls calls;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << "key " << c.key; }

// The key, then Esc, on a menu whose every entry has a command: the
// actions the key loop asked for.
void ExpectCallsOfKey(const KeyCase& c) {
  SCOPED_TRACE(testing::PrintToString(c));
  MenuRig rig;
  rig.PutMenu(EveryEntryWithACommand());
  // A hand-off ends the loop before the Esc is read; after any other key here the Esc is what ends
  // Run.
  rig.Keys({c.key, "Esc"});
  rig.Run();
  EXPECT_EQ(rig.actions.calls, c.calls);
}

TEST(KeyLoop, EachSelectionKeyChoosesItsEntry) {
  // Letters work in either case, and both characters of a shared key reach one entry: ~ and ` both
  // give CMD49.
  const KeyCase cases[] = {
      {"a", {std::string(kMainHandOff) + "CMD1||"}},
      {"Z", {std::string(kMainHandOff) + "CMD26||"}},
      {"0", {std::string(kMainHandOff) + "CMD27||"}},
      {"8", {std::string(kMainHandOff) + "CMD35||"}},
      {"*", {std::string(kMainHandOff) + "CMD0||"}},
      {"!", {std::string(kMainHandOff) + "CMD37||"}},
      {"&", {std::string(kMainHandOff) + "CMD43||"}},
      {"(", {std::string(kMainHandOff) + "CMD44||"}},
      {")", {std::string(kMainHandOff) + "CMD45||"}},
      {"~", {std::string(kMainHandOff) + "CMD49||"}},
      {"`", {std::string(kMainHandOff) + "CMD49||"}},
      {"?", {std::string(kMainHandOff) + "CMD50||"}},
      {"/", {std::string(kMainHandOff) + "CMD50||"}},
      // Entries 46-48 run in place and the loop goes on to Esc.
      {"_", {"Run CLS", "Run CMD46"}},
      {"-", {"Run CLS", "Run CMD46"}},
      {"=", {"Run CLS", "Run CMD47"}},
      {"|", {"Run CLS", "Run CMD48"}},
  };
  for (const KeyCase& c : cases) ExpectCallsOfKey(c);
}

TEST(KeyLoop, AllThreeCommandsGoToTheLauncher) {
  MenuRig rig;
  // An empty command 1 does not make an entry unused: the hand-off goes ahead with two empty
  // places before the third command.
  rig.PutMenu({{2, ",,only three"}, {3, "WP,,"}});
  rig.Keys({"b"});
  rig.Run();
  EXPECT_EQ(rig.actions.calls, Calls{std::string(kMainHandOff) + "||only three"});
}

TEST(KeyLoop, CtrlAltAndFunctionKeysOfTheMenu) {
  // As all entries have commands, an Alt key that ran its entry instead of editing it would show
  // up as a hand-off or a run. Enter and Ctrl-M share code 13, and only the Ctrl flag of 512 makes
  // Ctrl-M 525 and gives it a meaning of its own.
  const KeyCase cases[] = {
      {"Ctrl-E", {"EditDisplay"}},
      {"Ctrl-M", {"CreateSubMenu"}},
      {"Tab", {"Scanner"}},
      {"Alt-Q", {"EditCommands 17"}},
      {"Alt-A", {"EditCommands 1"}},
      {"Alt-Z", {"EditCommands 26"}},
      {"Alt-0", {"EditCommands 27"}},
      {"Alt-1", {"EditCommands 28"}},
      {"Alt-9", {"EditCommands 36"}},
      {"Alt--", {"EditCommands 46"}},
      {"Alt-=", {"EditCommands 47"}},
      {"Alt-\\", {"EditCommands 48"}},
      {"Alt-`", {"EditCommands 49"}},
      {"Alt-/", {"EditCommands 50"}},
      // Enter and Ctrl-A mean nothing.
      {"Enter", {}},
      {"Ctrl-A", {}},
  };
  for (const KeyCase& c : cases) ExpectCallsOfKey(c);
}

TEST(KeyLoop, KeysWithoutAMeaningPlayTheirNote) {
  struct NoteCase {
    std::string key;
    int16_t note;  // 0: none
  };
  // The menu has no commands, so the loop finds nothing to run. Ctrl-A is 1 + 512 = 513, and F2 is
  // 255 + its scan code 60 = 315.
  const NoteCase cases[] = {
      {"b", 'b'},         // an entry without commands: the note of its key code, as typed
      {"Ctrl-A", 513},    // Ctrl keys above 300
      {"F2", 315},        // extended keys above 300
      {"Enter", 0},
      {";", 0},           // no entry: only the pause
  };
  for (const NoteCase& c : cases) {
    SCOPED_TRACE("key " + c.key);
    MenuRig rig;
    rig.PutMenu({});
    rig.Keys({c.key, "Esc"});
    rig.Run();
    EXPECT_EQ(Frequencies(rig), c.note == 0 ? std::vector<double>{} : NoteFrequencies(c.note));
    EXPECT_TRUE(rig.actions.calls.empty());
  }
}

// Shift-Tab is the colour screen, no Alt key and no note; the type chosen
// there stays in force.
TEST(KeyLoop, ShiftTabOpensTheColourScreen) {
  MenuRig rig;
  rig.PutMenu(EveryEntryWithACommand());
  // C picks the type, X leaves the colour screen and N declines to save, so the type checked below
  // is the one in memory.
  rig.Keys({"Shift-Tab", "C", "X", "N", "Esc"});
  rig.Run();
  EXPECT_TRUE(rig.actions.calls.empty());
  EXPECT_EQ(Frequencies(rig), std::vector<double>{});
  EXPECT_EQ(rig.run.screen.VideoType, "CGA");
}

// A colour file that cannot be written (nor beside it) is said as the
// menu's other files' failures are: flashed on the menu screen, which still
// shows it once the flash is over.
TEST(KeyLoop, AColourFileThatCannotBeSavedIsSaid) {
  MenuRig rig;
  rig.PutMenu(EveryEntryWithACommand());
  // A directory under each name keeps a file from being created there, which makes both the direct
  // write and the one beside it fail.
  std::filesystem::create_directory(rig.Host("COLOR.DAT"));
  std::filesystem::create_directory(rig.Host("COLOR.DAT.NEW"));
  rig.Keys({"Shift-Tab", "R", "X", "Y"});
  // The Tab comes late, when the flash is over; its Scanner call catches the screen as it then
  // stands.
  rig.Keys({"Tab", "Esc"}, 30);
  rig.Run();
  ASSERT_EQ(rig.actions.calls, Calls{"Scanner"});
  std::string shown;
  for (int row = 1; row <= 25; ++row) shown += DumpRow(rig.actions.screens[0], row) + "\n";
  EXPECT_NE(shown.find("< COLOR.DAT could not be saved! >"), std::string::npos) << shown;
}

// Row 5 of the ten-line menu: "|     <A> Alpha      <B> Beta ...", B at column 23.
TEST(KeyLoop, ALeftClickOnABracketedKeySelectsIt) {
  MenuRig rig;
  rig.WithMouse();
  rig.PutMenu(EveryEntryWithACommand());
  // Column 23 holds the B, which is entry 2. No Esc is queued, because the hand-off ends the loop.
  rig.m.console.Click(5, 23, kMouseLeft, 1 * kSecond);
  rig.Run();
  EXPECT_EQ(rig.actions.calls, Calls{std::string(kMainHandOff) + "CMD2||"});
}

TEST(KeyLoop, AClickBesideTheKeysPlaysNote13AndARightClickMeansNothing) {
  const std::pair<int, uint16_t> clicks[] = {
      {22, kMouseLeft},   // on the bracket
      {30, kMouseLeft},   // on the text
      {23, kMouseRight},  // right button on a key
  };
  for (const auto& [col, button] : clicks) {
    SCOPED_TRACE("column " + std::to_string(col) + " button " + std::to_string(button));
    MenuRig rig;
    rig.WithMouse();
    rig.PutMenu(EveryEntryWithACommand());
    rig.m.console.Click(5, col, button, 1 * kSecond);
    // The Esc must come later than the click, or the loop would end without having seen it.
    rig.Keys({"Esc"}, 3);
    rig.Run();
    EXPECT_TRUE(rig.actions.calls.empty());
    EXPECT_EQ(Frequencies(rig), button == kMouseLeft ? NoteFrequencies(13) : std::vector<double>{});
  }
}

// Enter typed straight after a "y" (within one poll) is Enter, not a left
// click beside the keys: no note of its own, nothing run. upper still
// holds the "Y" then.
TEST(KeyLoop, EnterAfterAYIsNoClick) {
  std::map<int, std::string> entries = EveryEntryWithACommand();
  // Without a command for Y, the y only plays its note and the loop stays alive to read the Enter.
  entries.erase(EntryIndex('Y'));
  MenuRig rig;
  rig.WithMouse();
  rig.PutMenu(entries);
  // The interval of 0 makes both keys arrive together, so the Enter is read while the y is still
  // the last key handled.
  rig.Keys({"y", "Enter"}, 1, 0);
  rig.Keys({"Esc"}, 3);
  rig.Run();
  EXPECT_TRUE(rig.actions.calls.empty());
  // A click beside the keys plays note 13, which is also the code of Enter, so mistaking one for
  // the other would add tones to those of the y.
  EXPECT_EQ(Frequencies(rig), NoteFrequencies('y'));
}

TEST(KeyLoop, ASubMenuEntryOpensItsMenuMadeFromTheTemplates) {
  MenuRig rig;
  // The two letters after the marker pick the select and display files, here QELMENUQ.SEL and
  // QELMENUQ.DAT. Neither exists yet, so both are made from the templates ending in an underscore.
  rig.PutMenu({{17, "[MENU],Q,Q"}});
  rig.Put("QELMENU_.SEL", SelectFile({{1, "in sub-menu,,"}, {0, "[MENU],.,."}}));
  rig.Put("QELMENU_.DAT", DisplayFile({"+--+", "|  SUB-MENU", "+--+", "|  <A> Alpha  <*> Back", "|  Key:"}));
  rig.Keys({"q"});
  rig.Keys({"a"}, 6);  // after the flashed messages
  rig.Run();
  ASSERT_EQ(rig.actions.calls, Calls{"HandOff C:\\MENU,MENU,QELMENUQ.SEL,QELMENUQ.DAT|in sub-menu||"});
  const std::string& screen = rig.actions.screens[0];
  // Column 77 of the title row shows the letter of the open sub-menu, although the template does
  // not contain it.
  EXPECT_EQ(DumpRow(screen, 2).substr(76, 1), "Q");
  EXPECT_EQ(DumpRow(screen, 4).substr(0, 22), "|  <A> Alpha  <*> Back");
  EXPECT_NE(DumpRow(screen, 25).find("[ QELMENUQ.SEL file created! ] [ QELMENUQ.DAT file created! ]"),
            std::string::npos);
  EXPECT_TRUE(rig.Has("QELMENUQ.SEL"));
  EXPECT_TRUE(rig.Has("QELMENUQ.DAT"));
}

TEST(KeyLoop, ASubMenuWithoutFilesOrTemplatesLeavesTheMenuAsItWas) {
  MenuRig rig;
  rig.PutMenu({{17, "[MENU],Q,Q"}, {1, "CMD1,,"}});
  // Taken before Run, to prove that the failed opening leaves the main select file alone.
  const std::string main_select = rig.Get("QELMENU.SEL");
  rig.Keys({"q"});
  rig.Keys({"a"}, 6);
  rig.Run();
  // The main menu is still the one on screen and in the hand-off.
  ASSERT_EQ(rig.actions.calls, Calls{std::string(kMainHandOff) + "CMD1||"});
  EXPECT_NE(DumpRow(rig.actions.screens[0], 25).find("[ QELMENU_.SEL not available! ]"), std::string::npos);
  // Only columns 20 to 59 are compared, since row 2 also carries the date and the clock.
  EXPECT_EQ(DumpRow(rig.actions.screens[0], 2).substr(19, 40), TenLineMenu()[1].substr(19, 40));
  EXPECT_FALSE(rig.Has("QELMENUQ.SEL"));
  EXPECT_FALSE(rig.Has("QELMENUQ.DAT"));
  EXPECT_EQ(rig.Get("QELMENU.SEL"), main_select);
}

TEST(KeyLoop, SpaceBlanksTheRowsBelowTheMenu) {
  MenuRig rig;
  rig.PutMenu({});
  // The two Alt keys catch the screen before and after the Space, so the banner is seen first and
  // then gone, with row 10 still in place.
  rig.Keys({"Alt-A", "Space", "Alt-B", "Esc"});
  rig.Run();
  ASSERT_EQ(rig.actions.calls, (Calls{"EditCommands 1", "EditCommands 2"}));
  EXPECT_NE(DumpRow(rig.actions.screens[0], 25).find("QelMenu Version 5.9"), std::string::npos);
  EXPECT_EQ(DumpRow(rig.actions.screens[1], 25), std::string(80, ' '));
  EXPECT_EQ(DumpRow(rig.actions.screens[1], 10), TenLineMenu()[9]);
}

TEST(KeyLoop, EscDeletesTheHandOffFileAndEnds) {
  MenuRig rig;
  rig.PutMenu({});
  // A hand-off file present at the start tells the menu that it is coming back from the launcher.
  rig.Put("QELPASS.DAT", "C:\\MENU,MENU,\r\nQELMENU.SEL,QELMENU.DAT,\r\nWP,,\r\n");
  rig.Keys({"Alt-A", "Esc"});
  rig.Run();
  EXPECT_FALSE(rig.Has("QELPASS.DAT"));
  ASSERT_EQ(rig.actions.calls.size(), 1u);
  // Back from the launcher: no banner.
  EXPECT_EQ(DumpRow(rig.actions.screens[0], 25), std::string(80, ' '));
  // Read from video memory after Run, so it shows the screen the menu leaves behind.
  EXPECT_EQ(PageRow(rig.m.pc.video, 0, 1), std::string(80, ' '));
}

TEST(KeyLoop, BackFromTheLauncherInASubMenu) {
  MenuRig rig;
  rig.PutMenu({});
  rig.Put("QELMENUK.SEL", SelectFile({{1, "in K,,"}}));
  rig.Put("QELMENUK.DAT", DisplayFile({"+--+", "|  MENU K", "+--+", "|  <A> Alpha"}));
  // The file names the K pair, so the menu starts with those instead of the main files, and the a
  // runs the entry of K.
  rig.Put("QELPASS.DAT", "C:\\MENU,MENU,\r\nQELMENUK.SEL,QELMENUK.DAT,\r\nWP,,\r\n");
  rig.Keys({"a"});
  rig.Run();
  ASSERT_EQ(rig.actions.calls, Calls{"HandOff C:\\MENU,MENU,QELMENUK.SEL,QELMENUK.DAT|in K||"});
  EXPECT_EQ(DumpRow(rig.actions.screens[0], 4).substr(0, 11), "|  <A> Alph");
}

TEST(KeyLoop, AKeyTypedDuringStartUpIsActedOnBeforeTheMenuIsDrawn) {
  MenuRig rig;
  rig.PutMenu(EveryEntryWithACommand());
  // Given to the console directly, the key is already waiting when Run starts. The blank row 1 at
  // the hand-off shows that the entry ran without the menu being drawn.
  rig.m.console.Key("c");
  rig.Run();
  ASSERT_EQ(rig.actions.calls, Calls{std::string(kMainHandOff) + "CMD3||"});
  EXPECT_EQ(DumpRow(rig.actions.screens[0], 1), std::string(80, ' '));
}

TEST(KeyLoop, AFastStartKeyThatStaysInTheMenuLoadsAndDrawsIt) {
  MenuRig rig;
  rig.PutMenu({{1, "CMD1,,"}});
  // Entry B has no command, so this waiting key ends nothing and the menu must still be loaded and
  // drawn before the a.
  rig.m.console.Key("b");
  rig.Keys({"a"}, 2);
  rig.Run();
  ASSERT_EQ(rig.actions.calls, Calls{std::string(kMainHandOff) + "CMD1||"});
  EXPECT_EQ(DumpRow(rig.actions.screens[0], 1), TenLineMenu()[0]);
}

TEST(KeyLoop, AHandOffThatFailsIsReportedByWhatFailedAndTheMenuGoesOn) {
  const struct {
    HandOffResult result;
    const char* message;
  } cases[] = {{HandOffResult::kLauncherNotStarted, kLauncherMissingMessage},
               {HandOffResult::kNotWritten, kHandOffNotWrittenMessage}};
  for (const auto& c : cases) {
    MenuRig rig;
    rig.actions.hand_off_result = c.result;
    rig.PutMenu({{1, "CMD1,,"}});
    rig.Keys({"a"});
    // The failed hand-off is call 0 and Alt-A is call 1, so screens[1] holds the message left
    // after the failure.
    rig.Keys({"Alt-A", "Esc"}, 6);
    rig.Run();
    ASSERT_EQ(rig.actions.calls.size(), 2u);
    const std::string row = DumpRow(rig.actions.screens[1], 25);
    EXPECT_NE(row.find(c.message), std::string::npos) << row;
  }
}

TEST(KeyLoop, AnInPlaceRunRedrawsTheWholeMenu) {
  MenuRig rig;
  // The empty second command is skipped: three runs are recorded, CLS and the two commands, and
  // Alt-A is the fourth call, with its screen at index 3.
  rig.PutMenu({{46, "ls -l,,echo done"}});
  rig.Keys({"-", "Alt-A", "Esc"});
  rig.Run();
  ASSERT_EQ(rig.actions.calls, (Calls{"Run CLS", "Run ls -l", "Run echo done", "EditCommands 1"}));
  EXPECT_EQ(DumpRow(rig.actions.screens[3], 1), TenLineMenu()[0]);
  EXPECT_EQ(DumpRow(rig.actions.screens[3], 25), std::string(80, ' '));  // cleared, banner gone
}

TEST(KeyLoop, AnInterpreterThatDoesNotStartIsReported) {
  MenuRig rig;
  rig.actions.run_error = kDosFileNotFound;
  rig.PutMenu({{46, "ls -l,,"}});
  rig.Keys({"-"});
  rig.Keys({"Alt-A", "Esc"}, 6);
  rig.Run();
  // The CLS that comes first already fails, so ls -l is not tried.
  ASSERT_EQ(rig.actions.calls, (Calls{"Run CLS", "EditCommands 1"}));
  EXPECT_NE(DumpRow(rig.actions.screens[1], 25).find(kInterpreterMissingMessage), std::string::npos);
}

TEST(HelpWindows, F1WithTenDisplayLinesUsesRows4To14) {
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "with a mouse" : "without a mouse");
    MenuRig rig;
    rig.run.shell.DisplayCount = 10;
    rig.run.screen.MousePresent = mouse ? 3 : 0;
    // Queued beforehand because ShowHelpWindows returns only after a key. The window is opened
    // here without a menu file or the key loop.
    rig.Keys({"x"}, 5);
    ShowHelpWindows(rig.run);
    const Video& video = rig.m.pc.video;
    // The frame spans rows 4 to 14 and columns 2 to 41, and row 3 above it stays blank.
    EXPECT_EQ(PageText(video, 0, 4, 2, 1), "\xC9");
    EXPECT_NE(PageRow(video, 0, 4).find("[ HELP WINDOW ]"), std::string::npos);
    EXPECT_EQ(PageText(video, 0, 5, 5, 29), "      <Tab>  Scanner Function");
    EXPECT_EQ(PageText(video, 0, 13, 5, 34), "  < Press any <KEY> to continue > ");
    EXPECT_EQ(PageText(video, 0, 14, 2, 1), "\xC8");
    EXPECT_EQ(PageText(video, 0, 14, 41, 1), "\xBC");
    EXPECT_EQ(PageText(video, 0, 3, 2, 1), " ");
    // The second window and its lines must appear exactly when a mouse is present.
    EXPECT_EQ(PageRow(video, 0, 6).find("[ MOUSE HELP ]") != std::string::npos, mouse);
    EXPECT_EQ(PageText(video, 0, 11, 51, 26) == "[Left] & [Right] is <Esc>.", mouse);
  }
}

TEST(HelpWindows, FromTheKeyLoopF1WaitsForAKeyAndGoesOn) {
  MenuRig rig;
  rig.PutMenu({});
  // The x only closes the help window; the Alt-A after it shows that the loop reads keys again.
  rig.Keys({"F1", "x", "Alt-A", "Esc"}, 1, 3);
  rig.Run();
  ASSERT_EQ(rig.actions.calls, Calls{"EditCommands 1"});
  // Rows 4 onwards drawn again over the window.
  EXPECT_EQ(DumpRow(rig.actions.screens[0], 5), TenLineMenu()[4]);
}

}  // namespace
}  // namespace qel::test
