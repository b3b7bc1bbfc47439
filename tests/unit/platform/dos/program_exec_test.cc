// Program replacement: where the program is found, and the exec itself.

#include "platform/dos/program_exec.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <string>

#include "tests/unit/platform/dos/temp_tree.h"

namespace qel {
namespace {

using test::HostState;
using test::RecordingTerminal;
using test::TempTree;

// Asks the kernel for the path behind /proc/self/exe. readlink writes no terminating zero, so the
// string is built from the returned length, and a failed call gives an empty string.
std::string RunningProgram() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

class ProgramExec : public ::testing::Test {
 protected:
  // Lays out names that tell the search places apart. qeltool is in both directories, so the
  // result shows which was tried first. notexec may be run only in onpath, so finding it there
  // proves that the copy in menu was passed over for its mode.
  ProgramExec() {
    const std::string script = "#!/bin/sh\nexit 0\n";
    c_.Dir("menu/qeldir");  // a directory is no program
    c_.File("menu/qelmenu", script, 0755);
    c_.File("menu/QELBASE.EXE", script, 0755);
    c_.File("menu/notexec", script, 0644);
    c_.File("menu/garbage", "no program", 0755);
    c_.File("menu/qeltool", script, 0755);
    c_.Dir("onpath");
    c_.File("onpath/qeltool", script, 0755);
    c_.File("onpath/notexec", script, 0755);
    c_.File("onpath/Other.exe", script, 0755);
    // PATH holds this one directory, so no program installed on the host can satisfy a search.
    // host_ puts the old value back when the test ends.
    host_.SetEnv("PATH", c_.Path("onpath"));
  }
  // C:\menu current.
  Dos MakeDos() const {
    Dos dos(("C=" + c_.root()).c_str());
    EXPECT_EQ(dos.ChangeDirectory("\\MENU"), kDosOk);
    return dos;
  }

  HostState host_;
  TempTree c_;
};

TEST_F(ProgramExec, FindProgramLooksInTheDirectoryThenBesideTheProgramThenOnPath) {
  const std::string running = RunningProgram();
  const std::string running_name = running.substr(running.rfind('/') + 1);
  std::string running_upper;
  // The test's own executable is looked up in capitals. It is neither in the temporary root nor in
  // onpath, so that row can succeed only by a search beside the running program that ignores case.
  for (char ch : running_name) running_upper += static_cast<char>(std::toupper(ch));

  struct Case {
    std::string dos_dir;
    std::string name;
    int error;
    std::string host;  // under the temporary root unless absolute
  };
  const Case cases[] = {
      {"C:\\MENU", "QELMENU", kDosOk, "menu/qelmenu"},
      {"\\menu", "qelmenu", kDosOk, "menu/qelmenu"},
      {"\\menu", "QELMENU.EXE", kDosOk, "menu/qelmenu"},
      {"\\menu", "qelmenu.exe", kDosOk, "menu/qelmenu"},
      {"\\menu", "qelbase", kDosOk, "menu/QELBASE.EXE"},
      {"\\menu", "QelBase.Exe", kDosOk, "menu/QELBASE.EXE"},
      {"", "QELMENU", kDosOk, "menu/qelmenu"},
      {"\\menu", "QELTOOL", kDosOk, "menu/qeltool"},
      {"\\", "QELTOOL", kDosOk, "onpath/qeltool"},
      {"\\nodir", "qeltool.exe", kDosOk, "onpath/qeltool"},
      {"\\menu", "notexec", kDosOk, "onpath/notexec"},
      {"\\", "other", kDosOk, "onpath/Other.exe"},
      {"\\", running_upper, kDosOk, running},
      {"\\menu", "qeldir", kDosFileNotFound, ""},
      {"\\menu", "nothere", kDosFileNotFound, ""},
      {"\\menu", "", kDosBadFileNameForm, ""},
      {"\\menu", "sub\\qelmenu", kDosBadFileNameForm, ""},
      {"\\menu", "C:QELMENU", kDosBadFileNameForm, ""},
  };
  const Dos dos = MakeDos();
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.dos_dir + "\" \"" + c.name + "\"");
    // A marker no search would produce, which shows that a failed search leaves the caller's
    // string alone.
    std::string host = "(untouched)";
    EXPECT_EQ(FindProgram(dos, c.dos_dir, c.name, host), c.error);
    // The error is tested first because the failing rows have an empty host, on which front() must
    // not be called.
    const std::string expected =
        c.error != kDosOk ? "(untouched)" : c.host.front() == '/' ? c.host : c_.Path(c.host);
    EXPECT_EQ(host, expected);
  }
}

TEST_F(ProgramExec, ReplaceProgramReturnsOnlyOnFailure) {
  struct Case {
    const char* name;
    int error;
    // What the terminal recorded: R for a release, C for a reclaim. A name that isn't found fails
    // before the terminal is touched, while a failed exec has released it and must take it back.
    const char* handovers;
  };
  const Case cases[] = {
      {"nothere", kDosFileNotFound, ""},
      {"GARBAGE", kDosPathFileAccess, "RC"},  // found; the host cannot run it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dos dos = MakeDos();
    RecordingTerminal terminal;
    dos.set_terminal(&terminal);
    EXPECT_EQ(ReplaceProgram(dos, "\\MENU", c.name), c.error);
    EXPECT_EQ(terminal.log, c.handovers);
  }
}

// The program replacing the child exits 42 only when it found the
// environment and the current directory it was given.
TEST_F(ProgramExec, ReplaceProgramKeepsEnvironmentAndDirectory) {
  c_.Dir("work");
  c_.File("menu/runme",
          "#!/bin/sh\n[ \"$QEL_EXEC_CHECK\" = yes ] && [ \"$(pwd -P)\" = '" + c_.Path("work") +
              "' ] && exit 42\nexit 1\n",
          0755);
  // A successful exec never returns, so it has to happen in a child while the parent survives to
  // judge the exit status.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv("QEL_EXEC_CHECK", "yes", 1);
    Dos dos(("C=" + c_.root()).c_str());
    if (dos.ChangeDirectory("\\WORK") != kDosOk) _exit(2);
    // Reached past the call only when the exec failed: error 75, for instance, would exit 175,
    // which can't be mistaken for 42. _exit runs no destructors, so the child doesn't remove the
    // temporary tree the parent still owns.
    _exit(100 + ReplaceProgram(dos, "C:\\MENU", "RUNME.EXE"));
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 42);
}

}  // namespace
}  // namespace qel
