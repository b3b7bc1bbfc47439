// The real qelbase on a pseudo-terminal that never answers the cursor
// query: whatever ends it, the terminal is left cooked, and keys typed while
// it waits are not echoed over its screen.

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/support/pty_reader.h"

namespace qel {
namespace {

using testing_support::ReadUntil;

constexpr char kCursorQuery[] = "\x1b[6n";
constexpr char kStandInMark[] = "stand-in qelmenu started";

// qelbase started in `dir` (drive C:) on a pseudo-terminal whose slave side
// the test keeps open, to read its modes once the launcher is gone.
struct LauncherOnPty {
  explicit LauncherOnPty(const std::string& dir) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return;
    pid = fork();
    if (pid != 0) return;
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    for (int fd = 0; fd <= 2; ++fd) dup2(slave, fd);
    close(master);
    close(slave);
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("QEL_DRIVES", ("C=" + dir).c_str(), 1);
    setenv("QEL_SOUND", "off", 1);
    unsetenv("QEL_CLOCK");
    unsetenv("COMSPEC");
    const std::string qelbase = std::string(QEL_BIN_DIR) + "/qelbase";
    execl(qelbase.c_str(), qelbase.c_str(), nullptr);
    _exit(127);
  }
  ~LauncherOnPty() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    close(master);
    close(slave);
  }
  // The wait status.
  int Wait() {
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return status;
  }
  bool Cooked() const {
    termios modes{};
    return tcgetattr(slave, &modes) == 0 && (modes.c_lflag & ICANON) && (modes.c_lflag & ECHO);
  }

  int master = -1;
  int slave = -1;
  pid_t pid = -1;
  std::string got;  // what qelbase wrote
};

// A menu directory with a stand-in qelmenu that says it started and how it
// found the terminal.
void PutStandIn(const testing_support::TempDir& dir) {
  const std::string script = "#!/bin/sh\nstty -a >stty.txt\necho '" + std::string(kStandInMark) + "'\n";
  testing_support::WriteHostFile(dir.path() / "qelmenu", script);
  std::filesystem::permissions(dir.path() / "qelmenu", std::filesystem::perms::owner_all);
}

// qelbase started in `dir` with the stand-in and, unless `commands` is
// null, a hand-off file whose third line (the three commands) it is.
std::unique_ptr<LauncherOnPty> StartLauncher(const testing_support::TempDir& dir, const char* commands) {
  PutStandIn(dir);
  if (commands != nullptr) {
    testing_support::WriteHostFile(dir.path() / "QELPASS.DAT",
                                   "C:\\,X,\r\nQELMENU.SEL,QELMENU.DAT,\r\n" + std::string(commands) + "\r\n");
  }
  return std::make_unique<LauncherOnPty>(dir.path().string());
}

// The terminal as the stand-in qelmenu found it: cooked.
void ExpectStandInFoundItCooked(const testing_support::TempDir& dir) {
  const std::string modes = testing_support::ReadHostFile(dir.path() / "stty.txt");
  EXPECT_NE(modes.find(" icanon "), std::string::npos) << modes;
  EXPECT_NE(modes.find(" echo "), std::string::npos) << modes;
}

TEST(LauncherTerminal, EachEndingSignalDuringTheCursorQueryLeavesItCooked) {
  for (const int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal_number));
    testing_support::TempDir dir;
    // A command that prints nothing: the launcher asks where the cursor is.
    const std::unique_ptr<LauncherOnPty> started = StartLauncher(dir, "true,,");
    LauncherOnPty& launcher = *started;
    ASSERT_GT(launcher.pid, 0);
    ASSERT_TRUE(ReadUntil(launcher.master, launcher.got, kCursorQuery)) << launcher.got;
    kill(launcher.pid, signal_number);
    const int status = launcher.Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
    EXPECT_TRUE(launcher.Cooked());
  }
}

// No command to run and nothing failed: nothing can have written on the
// screen since the CLS, so the terminal is not asked where the cursor is,
// and QELMENU finds it cooked.
TEST(LauncherTerminal, WithNoCommandTheCursorIsNotAskedFor) {
  testing_support::TempDir dir;
  const std::unique_ptr<LauncherOnPty> started = StartLauncher(dir, ",,");
  LauncherOnPty& launcher = *started;
  ASSERT_GT(launcher.pid, 0);
  ASSERT_TRUE(ReadUntil(launcher.master, launcher.got, kStandInMark)) << launcher.got;
  EXPECT_EQ(launcher.got.find(kCursorQuery), std::string::npos) << launcher.got;
  EXPECT_EQ(launcher.got.find("Invalid Command"), std::string::npos) << launcher.got;
  ExpectStandInFoundItCooked(dir);
  launcher.Wait();
}

// No hand-off file: the error line and the alarm, then QELMENU. Keys typed
// meanwhile are not echoed; QELMENU finds the terminal cooked.
TEST(LauncherTerminal, KeysTypedDuringTheAlarmAreNotEchoed) {
  testing_support::TempDir dir;
  const std::unique_ptr<LauncherOnPty> started = StartLauncher(dir, nullptr);
  LauncherOnPty& launcher = *started;
  ASSERT_GT(launcher.pid, 0);
  ASSERT_TRUE(ReadUntil(launcher.master, launcher.got, "Invalid Command")) << launcher.got;
  const size_t typed_at = launcher.got.size();
  ASSERT_EQ(write(launcher.master, "xyz", 3), 3);
  ASSERT_TRUE(ReadUntil(launcher.master, launcher.got, kStandInMark, typed_at)) << launcher.got;
  EXPECT_EQ(launcher.got.find("xyz", typed_at), std::string::npos) << launcher.got.substr(typed_at);
  ExpectStandInFoundItCooked(dir);
  launcher.Wait();
}

}  // namespace
}  // namespace qel
