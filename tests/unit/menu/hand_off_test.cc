/*
 * Tests the file that carries the menu's state and three commands to the launcher: its exact
 * bytes, its two readers, and what happens when it cannot be written, is missing or is deleted.
 * HandOffFileBytes is first compared with literal text, then its result is put on disk and read
 * back by ReadHandOff and ReadHandOffItems. The disk tests use a temporary directory as drive C:
 * with its menu directory as the current one.
 */
#include "menu/hand_off.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "launcher/launcher.h"
#include "tests/support/case_names.h"
#include "tests/support/temp_dir.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

struct Case {
  const char* name;
  // The initialisers follow the order MenuPath, PathPart, SelectFileName, DisplayFileName;
  // PathPart repeats the path without the drive and its backslash.
  HandOffState state;
  std::array<std::string, 3> commands;
  const char* bytes;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class HandOffBytes : public testing::TestWithParam<Case> {};

TEST_P(HandOffBytes, WritesTheThreeLinesByteForByte) {
  const Case& c = GetParam();
  EXPECT_EQ(HandOffFileBytes(c.state, c.commands), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandOffBytes,
    testing::Values(
        Case{"command 1 alone",
             {"C:\\QEL", "QEL", "QELMENU.SEL", "QELMENU.DAT"},
             {"WP", "", ""},
             "C:\\QEL,QEL,\r\nQELMENU.SEL,QELMENU.DAT,\r\nWP,,\r\n"},
        Case{"command 3 alone",
             {"C:\\QEL", "QEL", "QELMENU.SEL", "QELMENU.DAT"},
             {"", "", "DIR /W"},
             "C:\\QEL,QEL,\r\nQELMENU.SEL,QELMENU.DAT,\r\n,,DIR /W\r\n"},
        Case{"sub-menu K",
             {"D:\\TOOLS\\MENU", "TOOLS\\MENU", "QELMENUK.SEL", "QELMENUK.DAT"},
             {"CD \\WP", "WP", ""},
             "D:\\TOOLS\\MENU,TOOLS\\MENU,\r\nQELMENUK.SEL,QELMENUK.DAT,\r\nCD \\WP,WP,\r\n"},
        Case{"a quoted comma",
             {"C:\\A,B", "A,B", "QELMENU.SEL", "QELMENU.DAT"},
             {"echo a,b >OUT", "", " x"},
             "\"C:\\A,B\",\"A,B\",\r\nQELMENU.SEL,QELMENU.DAT,\r\n\"echo a,b >OUT\",,\" x\"\r\n"}),
    testing_support::CaseName());

class HandOffFile : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_ / "menu");
    fs::current_path(root_ / "menu");
    // Maps C: to the temporary root, so C:\MENU is the directory made above. The text is a member
    // declared before dos_ and therefore outlives it.
    setting_ = "C=" + root_.string();
    dos_.emplace(setting_.c_str());
  }
  // The seven items as the launcher reads them.
  const Launcher& LauncherRead() {
    // Building the launcher anew with seven empty items keeps values of an earlier case from
    // passing for ones just read. The returned reference is good until the next call.
    launcher_.emplace(*dos_, clock_, speaker_, screen_, 0, std::array<std::string, 7>{});
    ReadHandOffItems(*launcher_);
    return *launcher_;
  }
  void Write(const std::string& bytes) { testing_support::WriteHostFile(root_ / "menu" / "QELPASS.DAT", bytes); }

  testing_support::TempDir dir_;
  testing_support::KeepWorkingDirectory cwd_;  // put back before the directory goes
  const fs::path root_ = dir_.path();
  std::string setting_;
  std::optional<Dos> dos_;
  VirtualClock clock_{{}};
  struct : SoundSink {
    void Tone(double, double) override {}
  } sink_;
  Speaker speaker_{sink_, clock_};
  struct : LauncherScreen {
    bool CursorBelowRow1() override { return false; }
    void ShowErrorLine() override {}
  } screen_;
  // Declared last, so it is destroyed before the clock, speaker, screen and drive it was built
  // from.
  std::optional<Launcher> launcher_;
};

// Both readers take back what the shell wrote, quoted items whole.
TEST_F(HandOffFile, ShellAndLauncherReadWhatTheShellWrote) {
  const struct {
    HandOffState state;
    std::array<std::string, 3> commands;
  } cases[] = {
      {{"C:\\MENU", "MENU", "QELMENUK.SEL", "QELMENUK.DAT"}, {"", "", "WP"}},
      {{"C:\\A,B", "A,B", "QELMENU.SEL", "QELMENU.DAT"}, {"echo a,b >OUT", "", " x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state.MenuPath);
    Write(HandOffFileBytes(c.state, c.commands));
    HandOffState back;
    ASSERT_EQ(ReadHandOff(*dos_, back), kDosOk);
    EXPECT_EQ(back.MenuPath, c.state.MenuPath);
    EXPECT_EQ(back.PathPart, c.state.PathPart);
    EXPECT_EQ(back.SelectFileName, c.state.SelectFileName);
    EXPECT_EQ(back.DisplayFileName, c.state.DisplayFileName);

    const Launcher& launcher = LauncherRead();
    EXPECT_EQ(launcher.ErrorFlag, 0);
    // Items 0 to 3 are the state and 4 to 6 the commands. A quoted comma taken for a separator
    // would shift the later ones.
    EXPECT_EQ(launcher.items[0], c.state.MenuPath);
    EXPECT_EQ(launcher.items[4], c.commands[0]);
    EXPECT_EQ(launcher.items[5], c.commands[1]);
    EXPECT_EQ(launcher.items[6], c.commands[2]);
  }
}

// A menu directory that is gone: the file cannot be written, and the launcher,
// which would run nothing, is not started.
TEST_F(HandOffFile, AFileThatCannotBeWrittenIsToldApart) {
  // SetUp makes only the menu directory, so this path does not exist on the drive.
  const HandOffState state{"C:\\GONE", "GONE", "QELMENU.SEL", "QELMENU.DAT"};
  EXPECT_EQ(HandOff(*dos_, state, {"WP", "", ""}), HandOffResult::kNotWritten);
}

TEST_F(HandOffFile, MissingFileLeavesTheValuesAsTheyWere) {
  HandOffState state{"C:\\OLD", "OLD", "A.SEL", "A.DAT"};
  // No file has been written here, so the read fails; a caller can fill in defaults beforehand and
  // keep them.
  EXPECT_NE(ReadHandOff(*dos_, state), kDosOk);
  EXPECT_EQ(state.MenuPath, "C:\\OLD");
  EXPECT_EQ(state.DisplayFileName, "A.DAT");
}

TEST_F(HandOffFile, DeleteRemovesTheFileAndAMissingOneIsNoError) {
  Write("x");
  EXPECT_EQ(DeleteHandOff(*dos_, "C:\\MENU"), kDosOk);
  EXPECT_FALSE(fs::exists(root_ / "menu" / "QELPASS.DAT"));
  EXPECT_EQ(DeleteHandOff(*dos_, "C:\\MENU"), kDosOk);
}

}  // namespace
}  // namespace qel
