// The diagnostic log: where the setting puts it, the line a failed file
// operation adds with the host's side of the failure, and a log that cannot
// be written changing nothing for the program.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/machine/diagnostic_log.h"
#include "tests/support/kept_log.h"
#include "tests/support/temp_dir.h"

namespace qel {
namespace {

using testing_support::KeepWorkingDirectory;
using testing_support::KeptLog;
using testing_support::TempDir;

TEST(DiagnosticLogPath, OffOnOrAFile) {
  struct PathCase {
    const char* setting;
    const char* xdg_state_home;
    std::string path;
    bool problem;
  };
  const PathCase cases[] = {
      {nullptr, "/state", "", false},
      {"", "/state", "", false},
      {"off", "/state", "", false},
      {"on", "/state", "/state/qel/log", false},
      {"on", nullptr, "/home/u/.local/state/qel/log", false},
      // The base directory rule: a relative XDG_STATE_HOME is ignored.
      {"on", "state", "/home/u/.local/state/qel/log", false},
      {"/var/tmp/qel.log", "/state", "/var/tmp/qel.log", false},
      {"qel.log", "/state", "", true},
      {"ON", "/state", "", true},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.setting != nullptr ? c.setting : "(unset)");
    std::string problem;
    EXPECT_EQ(DiagnosticLogPath(c.setting, c.xdg_state_home, "/home/u", problem), c.path);
    EXPECT_EQ(problem.starts_with("QEL_LOG: "), c.problem) << problem;
  }
}

class FailedWrite : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(drive_.path() / "SUB");
    dos_.emplace(("C=" + drive_.path().string()).c_str());
  }
  // A write the host refuses: the target is a directory.
  int Fail() const { return dos_->WriteWhole("\\SUB", "text"); }
  std::string Host(const char* name) const { return (drive_.path() / name).string(); }

  KeepWorkingDirectory cwd_;
  TempDir drive_;
  TempDir state_;
  std::optional<Dos> dos_;
};

TEST_F(FailedWrite, AddsOneLineWithTheHostsReasonAndPath) {
  const KeptLog log("qelcldr", state_.path() / "qel" / "log");
  const int err = Fail();
  ASSERT_EQ(err, kDosPathFileAccess);
  errno = EINTR;
  LogFileFailure("save", "C:\\SUB", err);
  EXPECT_EQ(errno, EINTR);
  EXPECT_EQ(HostReason(err), "Is a directory");
  // A failure that noted no path is told by the DOS path given.
  LogFileFailure("load", "C:\\SCHED.SKD", kDosFileInUse);
  LogFileFailure("load", "C:\\SCHED.SKD", kDosOk);
  const std::vector<std::string> expected = {
      "qelcldr save " + Host("SUB") + ": DOS error 75: Is a directory (errno 21)",
      "qelcldr load C:\\SCHED.SKD: DOS error 55: In use by another program",
  };
  EXPECT_EQ(log.Lines(), expected);
}

TEST_F(FailedWrite, WritesNothingWhileTheLogIsOff) {
  const KeptLog off("qelmenu", "");
  LogFileFailure("save", "C:\\SUB", Fail());
  EXPECT_TRUE(std::filesystem::is_empty(state_.path()));
}

// A log in a place that takes no file: the failure is what it was, and
// nothing else is written.
TEST_F(FailedWrite, ALogThatCannotBeWrittenIsLeftUnwritten) {
  testing_support::WriteHostFile(state_.path() / "plain", "a file");
  for (const std::filesystem::path& file : {state_.path(), state_.path() / "plain" / "log"}) {
    SCOPED_TRACE(file.string());
    const KeptLog log("qelmenu", file);
    const int err = Fail();
    LogFileFailure("save", "C:\\SUB", err);
    EXPECT_EQ(HostReason(err), "Is a directory");
    EXPECT_EQ(testing_support::ReadHostFile(state_.path() / "plain"), "a file");
  }
}

}  // namespace
}  // namespace qel
