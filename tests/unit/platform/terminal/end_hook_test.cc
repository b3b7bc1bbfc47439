// The console's end hook seen from outside: a child holds a terminal console
// on a pseudo-terminal of its own and polls as a program waiting for a key
// does; the test signals it or hangs its terminal up, then reads what the
// hook saved, how the child ended and what reached its terminal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/terminal/terminal_console.h"
#include "tests/support/temp_dir.h"
#include "tests/support/pty_reader.h"

namespace qel {
namespace {

using testing_support::ReadHostFile;
using testing_support::ReadUntil;
using testing_support::TempDir;

enum class Hook {
  kNone,
  kSaves,   // notes that it began, waits for the test's go, draws, presents, notes that it saved
  kFails,   // as kSaves, but the save failed: it says so
  kBlocks,  // notes that it began, then never returns
};

enum class Trigger {
  kSignal,  // sent from outside while the child rests
  kHangUp,  // the terminal's other side closed, SIGHUP ignored as under nohup: only the console sees it
};

// What the child and the test tell each other.
constexpr char kReady = 'R';  // the hook is set: a signal now finds it
constexpr char kBegan = 'B';  // the hook runs
constexpr char kGo = 'G';     // the hook may go on
constexpr std::string_view kSavingText = "Saving the schedule";
constexpr std::string_view kUnsaved = "qelcldr: QELCLDR.SKD not saved: No space left on device";

bool Cooked(const termios& t) { return (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_lflag & ISIG); }

void Note(const std::string& path, std::string_view line) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0 || write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(96);
  close(fd);
}

void Tell(int talk, char what) {
  if (write(talk, &what, 1) != 1) _exit(97);
}

[[noreturn]] void RunChild(Hook hook, Trigger trigger, const std::string& marker, int talk) {
  if (trigger == Trigger::kHangUp) signal(SIGHUP, SIG_IGN);
  std::unique_ptr<TerminalConsole> console = TerminalConsole::Open(STDIN_FILENO, STDOUT_FILENO);
  if (console == nullptr) _exit(91);
  SystemClock clock;
  Video video(Adapter::kEga);
  Keyboard keyboard;
  Mouse mouse;
  if (hook != Hook::kNone) {
    console->SetEndHook([&]() -> std::string {
      Note(marker, "began\n");
      Tell(talk, kBegan);
      if (hook == Hook::kBlocks) {
        for (;;) pause();
      }
      char go = 0;
      if (read(talk, &go, 1) != 1) _exit(98);
      // Polls from inside the hook start nothing again; on a terminal that
      // has hung up, the frame's write fails and the hook goes on.
      PutText(video, 12, 30, 0x1F, kSavingText);
      console->Present(video, mouse);
      console->Pump(keyboard, mouse);
      console->Rest(clock, 0);
      if (hook == Hook::kFails) return std::string(kUnsaved);
      Note(marker, "saved\n");
      return "";
    });
  }
  Tell(talk, kReady);
  for (;;) {
    console->Rest(clock, 1'000'000);
    console->Pump(keyboard, mouse);
  }
}

// True when the child's side of `talk` closes, as it does when the child
// ends, within `limit`.
bool ClosedWithin(int talk, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{talk, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char byte;
    const ssize_t n = read(talk, &byte, 1);
    if (n == 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

// A child on a pseudo-terminal of its own, the terminal its controlling one.
struct Child {
  pid_t pid = -1;
  int master = -1;
  int talk = -1;

  ~Child() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (master >= 0) close(master);
    if (talk >= 0) close(talk);
  }

  // The signal that ended it, or its exit status + 1000 when it exited.
  int Ending() {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    pid = -1;
    return WIFSIGNALED(status) ? WTERMSIG(status) : 1000 + WEXITSTATUS(status);
  }
};

void StartChild(Hook hook, Trigger trigger, const std::string& marker, Child& child) {
  int talk[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, talk), 0);
  winsize size{};
  size.ws_row = kRows;
  size.ws_col = kColumns;
  child.pid = forkpty(&child.master, nullptr, nullptr, &size);
  ASSERT_GE(child.pid, 0);
  if (child.pid == 0) {
    close(talk[0]);
    RunChild(hook, trigger, marker, talk[1]);
  }
  close(talk[1]);
  child.talk = talk[0];
}

struct Case {
  const char* name;
  Hook hook;
  Trigger trigger;
  int signal;          // sent; after a hang-up, the one expected to end the child (unless the save failed)
  int sent_again;      // sent while the hook runs; 0: none
  const char* marker;  // the hook's file at the end; nullptr: none made
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

TEST(TerminalConsoleEndHook, RunsOnceBeforeTheEndTheSignalMakes) {
  const Case cases[] = {
      {"SIGTERM, hook saves", Hook::kSaves, Trigger::kSignal, SIGTERM, SIGHUP, "began\nsaved\n"},
      {"SIGHUP, hook saves", Hook::kSaves, Trigger::kSignal, SIGHUP, SIGHUP, "began\nsaved\n"},
      {"SIGINT, hook saves", Hook::kSaves, Trigger::kSignal, SIGINT, SIGTERM, "began\nsaved\n"},
      {"SIGQUIT, hook saves", Hook::kSaves, Trigger::kSignal, SIGQUIT, SIGINT, "began\nsaved\n"},
      {"SIGTERM, the save fails", Hook::kFails, Trigger::kSignal, SIGTERM, 0, "began\n"},
      {"hang-up, hook saves", Hook::kSaves, Trigger::kHangUp, SIGHUP, 0, "began\nsaved\n"},
      {"SIGTERM, no hook", Hook::kNone, Trigger::kSignal, SIGTERM, 0, nullptr},
      {"SIGTERM, hook blocks", Hook::kBlocks, Trigger::kSignal, SIGTERM, 0, "began\n"},
  };
  const std::string enter = SessionEnterBytes();
  const std::string leave = SessionLeaveBytes();
  const std::chrono::milliseconds grace = std::chrono::seconds(kEndGraceSeconds);
  for (const Case& c : cases) {
    SCOPED_TRACE(c);
    TempDir dir;
    const std::string marker = (dir.path() / "saved").string();
    Child child;
    StartChild(c.hook, c.trigger, marker, child);
    std::string out;
    std::string said;
    ASSERT_TRUE(ReadUntil(child.master, out, enter)) << out;
    ASSERT_TRUE(ReadUntil(child.talk, said, std::string(1, kReady)));
    const size_t entered = out.find(enter) + enter.size();

    const auto triggered = std::chrono::steady_clock::now();
    if (c.trigger == Trigger::kSignal) {
      kill(child.pid, c.signal);
    } else {
      close(child.master);
      child.master = -1;
    }
    if (c.hook != Hook::kNone) {
      ASSERT_TRUE(ReadUntil(child.talk, said, std::string(1, kBegan)));
    }
    if (c.hook == Hook::kSaves || c.hook == Hook::kFails) {
      if (c.sent_again != 0) kill(child.pid, c.sent_again);
      ASSERT_EQ(send(child.talk, &kGo, 1, MSG_NOSIGNAL), 1) << "the child ended before its hook did";
    }

    if (c.trigger == Trigger::kSignal) {
      EXPECT_TRUE(ReadUntil(child.master, out, leave, entered)) << out.substr(entered);
      if (c.hook == Hook::kSaves) {
        EXPECT_LT(out.find(kSavingText, entered), out.find(leave, entered)) << "the hook's frame, then the leave";
      }
    }
    ASSERT_TRUE(ClosedWithin(child.talk, grace + std::chrono::seconds(2)));
    const auto ended = std::chrono::steady_clock::now() - triggered;
    if (c.hook == Hook::kBlocks) {
      EXPECT_GE(ended, grace - std::chrono::milliseconds(500)) << "the hook was given its grace";
    }
    if (c.hook == Hook::kFails) {
      // Said on the terminal restored, and the exit tells it too.
      EXPECT_TRUE(ReadUntil(child.master, out, std::string(kUnsaved), entered)) << out.substr(entered);
      EXPECT_LT(out.find(leave, entered), out.find(kUnsaved, entered));
      EXPECT_EQ(child.Ending(), 1000 + kWorkNotSavedExitCode);
    } else {
      EXPECT_EQ(child.Ending(), c.signal);
    }
    if (c.marker == nullptr) {
      EXPECT_FALSE(std::filesystem::exists(marker));
    } else {
      EXPECT_EQ(ReadHostFile(marker), c.marker);
    }
    if (child.master >= 0) {
      termios mode{};
      tcgetattr(child.master, &mode);
      EXPECT_TRUE(Cooked(mode));
    }
  }
}

}  // namespace
}  // namespace qel
