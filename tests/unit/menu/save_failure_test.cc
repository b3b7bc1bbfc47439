// A menu file that cannot be written, or that another program changed since
// it was read, is reported and the file on the disk stays as it was.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "menu/display_file.h"
#include "menu/select_file.h"
#include "tests/unit/menu/menu_dir.h"
#include "tests/support/as_nobody.h"
#include "tests/support/case_names.h"
#include "tests/support/kept_log.h"

namespace qel {
namespace {

// Runs a save while no file may grow beyond a few bytes, as on a full disk.
int WithFullDisk(const std::function<int()>& save) {
  struct rlimit old_limit;
  getrlimit(RLIMIT_FSIZE, &old_limit);
  struct rlimit small = old_limit;
  small.rlim_cur = 16;
  struct sigaction ignore {}, old_action {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old_action);
  setrlimit(RLIMIT_FSIZE, &small);
  const int err = save();
  setrlimit(RLIMIT_FSIZE, &old_limit);
  sigaction(SIGXFSZ, &old_action, nullptr);
  return err;
}

enum class Obstacle { kFullDisk, kDirectoryIsAFile, kTargetIsADirectory };

struct Case {
  const char* name;
  Obstacle obstacle;
  bool display;  // SaveDisplayFile, else SaveSelectFile
  int error;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SaveFailure : public test::MenuDir, public testing::WithParamInterface<Case> {};

TEST_P(SaveFailure, IsReportedAndLosesNothing) {
  const Case& c = GetParam();
  PutDataMenus();
  ASSERT_EQ(ReadSelectFile(*dos_, shell_), kDosOk);
  shell_.PathPart = "MENU";
  ASSERT_EQ(ReadDisplayFile(*dos_, shell_), DisplayRead::kLoaded);
  shell_.entries[1].commands[0] = "changed";
  shell_.DisplayLines[5] = "changed";
  shell_.PendingMessage = "[ earlier ]";
  std::string name = c.display ? "QELMENU.DAT" : "QELMENU.SEL";
  if (c.obstacle == Obstacle::kDirectoryIsAFile) {
    Put("PLAIN", "a file, not a directory");
    if (c.display) {
      shell_.MenuPath = "C:\\MENU\\PLAIN";
    } else {
      shell_.SelectFileName = "PLAIN\\QELMENU.SEL";
    }
  }
  if (c.obstacle == Obstacle::kTargetIsADirectory) {
    name = c.display ? "QELMENUD.DAT" : "QELMENUD.SEL";
    std::filesystem::create_directory(Host(name));
    (c.display ? shell_.DisplayFileName : shell_.SelectFileName) = name;
  }
  // The shell now names a file it did not read: as though it had read it.
  FileIdentity& read = c.display ? shell_.DisplayFileRead : shell_.SelectFileRead;
  dos_->Identify(c.display ? DisplayFilePath(shell_) : shell_.SelectFileName, read);
  const auto save = [&] { return c.display ? SaveDisplayFile(*dos_, shell_) : SaveSelectFile(*dos_, shell_); };
  const int files = CountFiles();

  const int err = c.obstacle == Obstacle::kFullDisk ? WithFullDisk(save) : save();
  EXPECT_EQ(err, c.error);
  EXPECT_EQ(shell_.ErrorCode, c.error);
  const std::string shown = c.obstacle == Obstacle::kDirectoryIsAFile && !c.display ? "PLAIN\\QELMENU.SEL" : name;
  EXPECT_EQ(shell_.PendingMessage, "[ earlier ] < " + shown + " could not be saved! >");
  EXPECT_EQ(CountFiles(), files);
  for (const char* file : {"QELMENU.SEL", "QELMENU.DAT"}) EXPECT_EQ(Get(file), test::FilledDataFile(file)) << file;
  EXPECT_EQ(shell_.entries[1].commands[0], "changed");
}

// Another program saved the menu file since the menu read it: its version
// stays, the menu's goes beside it as NAME.NEW, and the menu says so.
class MenuFileSaves : public test::MenuDir {};

TEST_F(MenuFileSaves, AMenuFileChangedElsewhereIsNotWrittenOver) {
  for (const bool display : {false, true}) {
    SCOPED_TRACE(display ? "display file" : "select file");
    PutDataMenus();
    ASSERT_EQ(ReadSelectFile(*dos_, shell_), kDosOk);
    shell_.PathPart = "MENU";
    ASSERT_EQ(ReadDisplayFile(*dos_, shell_), DisplayRead::kLoaded);
    const std::string name = display ? "QELMENU.DAT" : "QELMENU.SEL";
    Put("THEIRS", "theirs\r\n");
    std::filesystem::rename(Host("THEIRS"), Host(name));
    shell_.PendingMessage.clear();

    const int err = display ? SaveDisplayFile(*dos_, shell_) : SaveSelectFile(*dos_, shell_);
    EXPECT_EQ(err, kDosFileChanged);
    EXPECT_EQ(Get(name), "theirs\r\n");
    EXPECT_EQ(Get(name + ".NEW"), display ? DisplayFileBytes(shell_) : SelectFileBytes(shell_));
    EXPECT_EQ(shell_.PendingMessage, "< " + name + " changed elsewhere or unreadable!  Yours is " + name + ".NEW >");
    std::filesystem::remove(Host(name + ".NEW"));
  }
}

// With the log on, a save into the read-only menu directory and a load of
// a menu file the user may not read each add a line with the host's
// reason; the screen's messages stay as they are. Off, nothing is written.
// As root the steps run as nobody, who may not.
class LoggedFailures : public test::MenuDir {};

TEST_F(LoggedFailures, HaveTheHostsReasonWhileTheLogIsOn) {
  PutDataMenus();
  ASSERT_EQ(ReadSelectFile(*dos_, shell_), kDosOk);
  ASSERT_EQ(chmod(Host("QELMENU.DAT").c_str(), 0), 0);
  ASSERT_EQ(chmod((root_ / "MENU").c_str(), 0555), 0);
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    const std::filesystem::path file = root_ / (on ? "on.log" : "off.log");
    const testing_support::KeptLog log("qelmenu", on ? file : "");
    const int outcome = testing_support::RunAsNobody(root_, [&] {
      if (SaveSelectFile(*dos_, shell_) != kDosPermissionDenied) return 1;
      if (shell_.PendingMessage != "< QELMENU.SEL could not be saved! >") return 2;
      return ReadDisplayFile(*dos_, shell_) == DisplayRead::kNotOpened ? 0 : 3;
    });
    EXPECT_EQ(outcome, 0) << "1: the save was not refused, 2: its message, 3: the load was not refused";
    const std::string line = ": DOS error 70: Permission denied (errno 13)";
    const std::vector<std::string> expected = {"qelmenu save " + Host("QELMENU.SEL").string() + line,
                                               "qelmenu load " + Host("QELMENU.DAT").string() + line};
    EXPECT_EQ(log.Lines(), on ? expected : std::vector<std::string>());
    EXPECT_EQ(std::filesystem::exists(file), on);
  }
  chmod((root_ / "MENU").c_str(), 0755);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFailure,
    testing::Values(Case{"select file on a full disk", Obstacle::kFullDisk, false, kDosDiskFull},
                    Case{"display file on a full disk", Obstacle::kFullDisk, true, kDosDiskFull},
                    Case{"select file in a directory that is a file", Obstacle::kDirectoryIsAFile, false,
                         kDosPathNotFound},
                    Case{"display file in a directory that is a file", Obstacle::kDirectoryIsAFile, true,
                         kDosPathNotFound},
                    Case{"select file that is a directory", Obstacle::kTargetIsADirectory, false,
                         kDosPathFileAccess},
                    Case{"display file that is a directory", Obstacle::kTargetIsADirectory, true,
                         kDosPathFileAccess}),
    testing_support::CaseName());

}  // namespace
}  // namespace qel
