// The command interpreter: started, waited for, its directory carried over.

#include "platform/dos/command_interpreter.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/wait.h>

#include <optional>
#include <string>

#include "platform/devices/video.h"
#include "tests/unit/platform/dos/temp_tree.h"

namespace qel {
namespace {

using test::HostCwd;
using test::HostState;
using test::RecordingTerminal;
using test::TempTree;

// Gives each test two temporary trees to serve as drives C: and D:, with COMSPEC unset so that the
// default interpreter runs. On C:, "plain" has no execute permission and "garbage" has it but is
// no program, which gives two different ways for a start to fail. host_ is declared first and
// therefore destroyed last, after both trees.
class CommandInterpreter : public ::testing::Test {
 protected:
  CommandInterpreter() {
    c_.Dir("sub/deeper");
    c_.File("plain", "not a program");
    c_.File("garbage", "not a program either", 0755);
    d_.Dir("data");
    host_.SetEnv("COMSPEC", std::nullopt);
  }
  // C: and D: at their roots, C: current.
  Dos MakeDos() const {
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and this function has
    // to return a Dos.
    EXPECT_EQ(chdir(c_.root().c_str()), 0);
    Dos dos(("C=" + c_.root() + ";D=" + d_.root()).c_str());
    EXPECT_EQ(dos.CurrentDirectory(), "C:\\");
    return dos;
  }

  HostState host_;
  TempTree c_;
  TempTree d_;
};

TEST_F(CommandInterpreter, RunsInTheCurrentDirectory) {
  Dos dos = MakeDos();
  ASSERT_EQ(dos.ChangeDirectory("SUB"), kDosOk);
  EXPECT_EQ(RunCommand(dos, "pwd -P > here.txt"), kDosOk);
  // With -P the shell prints the real directory, not an inherited PWD, so this shows where the
  // command truly ran.
  EXPECT_EQ(c_.Read("sub/here.txt"), c_.Path("sub") + "\n");
}

// The directory in which the shell itself ends is the one carried over, even when it exits with 3.
// A subshell's cd changes only the subshell, and exec replaces the shell before it can report. The
// descriptor loop tries to write a false directory to 3 through 9; had one of them been the
// report's, the result could become D:\data.
TEST_F(CommandInterpreter, ChangeOfDirectoryIsCarriedToTheCaller) {
  struct Case {
    std::string command;
    std::string directory;  // CurrentDirectory() afterwards
  };
  const Case cases[] = {
      {"cd sub", "C:\\sub"},
      {"cd sub/deeper; ls >/dev/null", "C:\\sub\\deeper"},
      {"cd sub && exit 3", "C:\\sub"},
      {"cd " + d_.Path("data"), "D:\\data"},
      {"cd /", "C:\\"},  // no drive holds it
      {"(cd sub)", "C:\\"},
      {"cd sub; exec true", "C:\\"},  // ended without reporting
      {"cd nothere 2>/dev/null", "C:\\"},
      // The command has no descriptor of the report.
      {"cd sub; for fd in 3 4 5 6 7 8 9; do echo " + d_.Path("data") + " >&$fd; done 2>/dev/null", "C:\\sub"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Dos dos = MakeDos();
    EXPECT_EQ(RunCommand(dos, c.command), kDosOk);
    EXPECT_EQ(dos.CurrentDirectory(), c.directory);
  }
}

TEST_F(CommandInterpreter, ChangeOfDirectoryIsCarriedToTheNextCommand) {
  Dos dos = MakeDos();
  EXPECT_EQ(RunCommand(dos, "cd sub"), kDosOk);
  // The test process itself has moved too, not just the Dos object's idea of its directory.
  EXPECT_EQ(HostCwd(), c_.Path("sub"));
  EXPECT_EQ(RunCommand(dos, "pwd -P > here.txt"), kDosOk);
  EXPECT_EQ(c_.Read("sub/here.txt"), c_.Path("sub") + "\n");
}

// Each argument would expose a different kind of damage: the double space shows splitting or
// joining, the adjacent quotes and the lone apostrophe show requoting, and the escaped dollar
// shows a second expansion, which would replace $x by its value.
TEST_F(CommandInterpreter, TheLineReachesTheInterpreterUnchanged) {
  Dos dos = MakeDos();
  EXPECT_EQ(RunCommand(dos, R"(printf '%s|' "a  b" 'it''s' \$x "'" > out.txt)"), kDosOk);
  EXPECT_EQ(c_.Read("out.txt"), "a  b|its|$x|'|");
}

// kDosOk says that the interpreter started and ended, not that the command succeeded. An exit
// status of 127, a death by signal and a syntax error must therefore not be taken for a failed
// start.
TEST_F(CommandInterpreter, ACommandThatFailsHasRunToItsEnd) {
  for (const char* command : {"false", "exit 3", "exit 127", "no-such-command-qel 2>/dev/null",
                              "kill -TERM $$", "if"}) {
    SCOPED_TRACE(command);
    Dos dos = MakeDos();
    EXPECT_EQ(RunCommand(dos, command), kDosOk);
  }
}

// The error, and the host's reason the launcher tells for it.
TEST_F(CommandInterpreter, AnInterpreterThatCannotStartIsAnError) {
  struct Case {
    std::string comspec;
    std::string command;
    int error;
    const char* reason;
    const char* handovers;  // of the terminal
  };
  const Case cases[] = {
      {"/nonexistent/shell", "true", kDosFileNotFound, "No such file or directory", ""},
      {"/nonexistent/shell", "CLS", kDosFileNotFound, "No such file or directory", ""},
      {"/nonexistent/shell", "  cls ", kDosFileNotFound, "No such file or directory", ""},
      {"no-such-shell-qel", "true", kDosFileNotFound, "not found on PATH", ""},
      {c_.Path("plain"), "true", kDosPermissionDenied, "Permission denied", ""},
      {c_.Path("sub"), "CLS", kDosPermissionDenied, "Permission denied", ""},
      // Found, but the host cannot run it: seen in the child.
      {c_.Path("garbage"), "true", kDosPathFileAccess, "Exec format error", "RC"},
      {"", "true", kDosOk, "", "RC"},
      {"sh", "true", kDosOk, "", "RC"},
      {"sh", "Cls", kDosOk, "", "RC"},
  };
  // A failure found before the start leaves the terminal's log empty, while "garbage" fails only
  // once the child tries to run it, so the log reads the same as after a success. A COMSPEC
  // without a slash is looked up on PATH, and an empty one still runs the command. CLS reports a
  // bad COMSPEC just as other commands do.
  for (const Case& c : cases) {
    SCOPED_TRACE("COMSPEC=" + c.comspec + " " + c.command);
    host_.SetEnv("COMSPEC", c.comspec);
    Dos dos = MakeDos();
    RecordingTerminal terminal;
    dos.set_terminal(&terminal);
    EXPECT_EQ(RunCommand(dos, c.command), c.error);
    if (c.error != kDosOk) {
      EXPECT_EQ(HostReason(c.error), c.reason);
    }
    EXPECT_EQ(terminal.log, c.handovers);
  }
}

TEST_F(CommandInterpreter, ClsClearsTheTerminal) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  struct termios raw;
  tcgetattr(slave, &raw);
  // Raw mode turns off the terminal's output processing, so the master side reads the bytes as
  // they were written.
  cfmakeraw(&raw);
  tcsetattr(slave, TCSANOW, &raw);

  Dos dos = MakeDos();
  Video video(Adapter::kEga);
  PutText(video, 1, 1, 0x1F, "the menu before");
  video.SetCursor(4, 20);
  dos.set_video(&video);
  // Text still buffered must go to the real output; flushed later, it would end up in the
  // pseudo-terminal and spoil the comparison.
  std::fflush(stdout);
  const int saved_stdout = dup(STDOUT_FILENO);
  dup2(slave, STDOUT_FILENO);
  const int result = RunCommand(dos, " cls ");
  dup2(saved_stdout, STDOUT_FILENO);
  close(saved_stdout);
  // The read loop below ends only when no descriptor holds the slave side open any more. Stdout
  // was put back first for that reason too, and so that failure messages reach the real output.
  close(slave);

  EXPECT_EQ(result, kDosOk);
  std::string shown;
  char buf[64];
  for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) shown.append(buf, static_cast<size_t>(n));
  close(master);
  EXPECT_EQ(shown, "\x1b[H\x1b[2J");
  for (int i = 0; i < kPageBytes; i += 2) {
    ASSERT_EQ(video.page(0)[i], ' ') << "the virtual screen is cleared too, cell " << i / 2;
    ASSERT_EQ(video.page(0)[i + 1], 0x07);
  }
  EXPECT_EQ(video.cursor_row(), 1);
  EXPECT_EQ(video.cursor_col(), 1);
}

// What the command's own stderr shows, as `sh -c COMMAND` would show it.
std::string StderrOf(const std::function<void()>& run, const std::string& file) {
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(fd, STDERR_FILENO);
  close(fd);
  run();
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::string text;
  ReadHostFileWhole(file, text);
  return text;
}

// Compares the error text with that of a plain sh -c. The commands are ones that would swallow or
// join text added after them: an open quote, a comment and a trailing backslash. A wrapper that
// evaluates the command would also show up as "eval" in the messages.
TEST_F(CommandInterpreter, TheInterpreterReportsTheCommandAsTheUserWroteIt) {
  for (const std::string command : {"no-such-command-qel", "cd nothere", "echo \"unclosed",
                                    "no-such-command-qel # a comment", "cd sub/deeper\\", "exit 3"}) {
    SCOPED_TRACE(command);
    Dos dos = MakeDos();
    const std::string ours = StderrOf([&] { EXPECT_EQ(RunCommand(dos, command), kDosOk); }, c_.Path("ours"));
    const std::string plain = StderrOf(
        [&] {
          const pid_t pid = fork();
          if (pid == 0) {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            // _exit skips the exit handlers and stream buffers that the child has copied from the
            // test process.
            _exit(127);
          }
          int status = 0;
          waitpid(pid, &status, 0);
        },
        c_.Path("plain"));
    EXPECT_EQ(ours, plain);
    EXPECT_EQ(ours.find("eval"), std::string::npos) << ours;
  }
}

volatile sig_atomic_t interrupts_seen = 0;
// A handler may portably write only this kind of variable, and the spelled-out addition avoids ++
// on a volatile, which C++20 deprecates.
void CountInterrupt(int) { interrupts_seen = interrupts_seen + 1; }

TEST_F(CommandInterpreter, InterruptsGoToTheCommandNotTheCaller) {
  struct sigaction counting {}, old {};
  counting.sa_handler = CountInterrupt;
  sigemptyset(&counting.sa_mask);
  ASSERT_EQ(sigaction(SIGINT, &counting, &old), 0);
  interrupts_seen = 0;

  Dos dos = MakeDos();
  // $PPID is the process that started the shell, here the test itself. An interrupt that got
  // through would be counted, and a quit would by default end the whole test run.
  EXPECT_EQ(RunCommand(dos, "kill -INT $PPID; kill -QUIT $PPID; echo alive > caller.txt"), kDosOk);
  // The shell has to die of its own interrupt before the echo. Ignored signals stay ignored across
  // exec, so the caller's protection must not be passed on to the child.
  EXPECT_EQ(RunCommand(dos, "kill -INT $$; echo alive > command.txt"), kDosOk);
  EXPECT_EQ(interrupts_seen, 0);
  EXPECT_TRUE(c_.Has("caller.txt"));
  EXPECT_FALSE(c_.Has("command.txt"));

  struct sigaction now {};
  sigaction(SIGINT, nullptr, &now);
  // After the commands the caller's own handler must be in force again, not the default and not an
  // ignored signal.
  EXPECT_EQ(now.sa_handler, &CountInterrupt);
  sigaction(SIGINT, &old, nullptr);
}

}  // namespace
}  // namespace qel
