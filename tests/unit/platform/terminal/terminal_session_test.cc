// The terminal restored on every way out, seen from outside: a job holds
// the session on a pseudo-terminal, in a process group of its own in the
// foreground as under a shell, and is signalled, crashes or ends; the test
// reads what it wrote and the terminal's mode.

#include "platform/terminal/terminal_session.h"

#include "platform/terminal/terminal_console.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ostream>
#include <string>

#include "tests/support/pty_reader.h"

namespace qel {
namespace {

using testing_support::ReadUntil;

enum class End {
  kSignal,   // signalled from outside while it waits
  kFault,    // a real crash: a write to memory it may not touch
  kExit,     // exit() without the session's destructor
  kDestroy,  // the session's end
  kHangUp,   // resting on the console, SIGHUP ignored, when the terminal hangs up
};

// What the process leading the job's session tells the test.
constexpr char kJobStopped = 'S';
constexpr char kJobContinued = 'C';

bool Cooked(const termios& t) { return (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_lflag & ISIG); }
bool Raw(const termios& t) { return !(t.c_lflag & (ICANON | ECHO | ISIG)) && t.c_cc[VMIN] == 0; }

termios ModeOf(int master) {
  termios t{};
  tcgetattr(master, &t);  // a master answers with its terminal's mode
  return t;
}

// The job's pid for the test, which waits for it.
void TellPid(int pid_fd) {
  const pid_t me = getpid();
  if (write(pid_fd, &me, sizeof me) != sizeof me) _exit(90);
  close(pid_fd);
}

[[noreturn]] void RunJob(End end, int pid_fd) {
  const rlimit no_core{0, 0};  // the crashes leave no core files behind
  setrlimit(RLIMIT_CORE, &no_core);
  setpgid(0, 0);
  sigset_t ttou;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, nullptr);
  tcsetpgrp(STDIN_FILENO, getpid());
  sigprocmask(SIG_UNBLOCK, &ttou, nullptr);
  if (end == End::kHangUp) {
    signal(SIGHUP, SIG_IGN);  // as under nohup: only the console sees the hang-up
    std::unique_ptr<TerminalConsole> console = TerminalConsole::Open(STDIN_FILENO, STDOUT_FILENO);
    if (console == nullptr) _exit(91);
    // Told only now: a terminal that hangs up while the console opens
    // makes the open fail, which is no hang-up while resting.
    TellPid(pid_fd);
    SystemClock clock;
    Keyboard keyboard;
    Mouse mouse;
    for (;;) {
      console->Rest(clock, 1'000'000);
      console->Pump(keyboard, mouse);
    }
  }
  TellPid(pid_fd);
  std::unique_ptr<TerminalSession> session = TerminalSession::Open(STDIN_FILENO, STDOUT_FILENO);
  if (session == nullptr) _exit(91);
  switch (end) {
    case End::kSignal:
      for (;;) pause();
    case End::kFault: {
      void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      *static_cast<volatile char*>(page) = 1;
      _exit(92);
    }
    case End::kExit:
      std::exit(3);
    case End::kDestroy:
      session.reset();
      _exit(4);
    case End::kHangUp:
      break;
  }
  _exit(93);
}

// A session leader on a new pseudo-terminal, running the job in the
// foreground and telling the test when it stops and continues; it ends with
// the job's status (128 + the signal that ended it).
struct Job {
  pid_t leader = -1;
  pid_t pid = -1;
  int master = -1;
  int news = -1;  // kJobStopped, kJobContinued

  ~Job() {
    if (pid > 0) kill(pid, SIGKILL);
    if (leader > 0) waitpid(leader, nullptr, 0);
    if (master >= 0) close(master);
    close(news);
  }

  int Status() {
    int status = 0;
    while (waitpid(leader, &status, 0) < 0 && errno == EINTR) {
    }
    leader = -1;
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

void StartJob(End end, Job& job) {
  int pid_pipe[2];
  int news_pipe[2];
  ASSERT_EQ(pipe(pid_pipe), 0);
  ASSERT_EQ(pipe(news_pipe), 0);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  job.leader = forkpty(&job.master, nullptr, nullptr, &size);
  ASSERT_GE(job.leader, 0);
  if (job.leader == 0) {
    close(pid_pipe[0]);
    close(news_pipe[0]);
    // Outlives a hang-up to tell how the job ended, one that comes as soon
    // as the job has told its pid too.
    signal(SIGHUP, SIG_IGN);
    const pid_t pid = fork();
    if (pid == 0) {
      signal(SIGHUP, SIG_DFL);
      RunJob(end, pid_pipe[1]);
    }
    close(pid_pipe[1]);
    int status = 0;
    for (;;) {
      if (waitpid(pid, &status, WUNTRACED | WCONTINUED) < 0) {
        if (errno == EINTR) continue;
        _exit(94);
      }
      if (WIFSTOPPED(status) || WIFCONTINUED(status)) {
        const char news = WIFSTOPPED(status) ? kJobStopped : kJobContinued;
        if (write(news_pipe[1], &news, 1) != 1) _exit(95);
        continue;
      }
      _exit(WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status));
    }
  }
  close(pid_pipe[1]);
  close(news_pipe[1]);
  job.news = news_pipe[0];
  ASSERT_EQ(read(pid_pipe[0], &job.pid, sizeof job.pid), static_cast<ssize_t>(sizeof job.pid));
  close(pid_pipe[0]);
}

struct Case {
  const char* name;
  End end;
  int signal;  // sent from outside for End::kSignal
  int status;  // the job's end
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

TEST(TerminalSession, EveryWayOutRestoresTheTerminal) {
  const Case cases[] = {
      {"SIGTERM", End::kSignal, SIGTERM, 128 + SIGTERM},
      {"SIGINT", End::kSignal, SIGINT, 128 + SIGINT},
      {"SIGHUP", End::kSignal, SIGHUP, 128 + SIGHUP},
      {"SIGQUIT", End::kSignal, SIGQUIT, 128 + SIGQUIT},
      {"SIGSEGV sent", End::kSignal, SIGSEGV, 128 + SIGSEGV},
      {"SIGABRT sent", End::kSignal, SIGABRT, 128 + SIGABRT},
      {"SIGBUS sent", End::kSignal, SIGBUS, 128 + SIGBUS},
      {"SIGFPE sent", End::kSignal, SIGFPE, 128 + SIGFPE},
      {"SIGILL sent", End::kSignal, SIGILL, 128 + SIGILL},
      {"a real crash", End::kFault, 0, 128 + SIGSEGV},
      {"exit()", End::kExit, 0, 3},
      {"the session's end", End::kDestroy, 0, 4},
  };
  const std::string enter = SessionEnterBytes();
  const std::string leave = SessionLeaveBytes();
  for (const Case& c : cases) {
    Job job;
    StartJob(c.end, job);
    std::string out;
    ASSERT_TRUE(ReadUntil(job.master, out, enter)) << c << ": " << out;
    const size_t entered = out.find(enter) + enter.size();
    if (c.end == End::kSignal) {
      EXPECT_TRUE(Raw(ModeOf(job.master))) << c;
      kill(job.pid, c.signal);
    }
    EXPECT_TRUE(ReadUntil(job.master, out, leave, entered)) << c << ": " << out.substr(entered);
    EXPECT_EQ(job.Status(), c.status) << c;
    EXPECT_TRUE(Cooked(ModeOf(job.master))) << c;
  }
}

TEST(TerminalSession, OutsideStopGivesTheTerminalBackUntilContinued) {
  const std::string enter = SessionEnterBytes();
  const std::string leave = SessionLeaveBytes();
  Job job;
  StartJob(End::kSignal, job);
  std::string out;
  ASSERT_TRUE(ReadUntil(job.master, out, enter));

  kill(job.pid, SIGTSTP);
  std::string news;
  ASSERT_TRUE(ReadUntil(job.news, news, std::string(1, kJobStopped)));
  EXPECT_TRUE(ReadUntil(job.master, out, leave, enter.size()));
  EXPECT_TRUE(Cooked(ModeOf(job.master)));

  kill(job.pid, SIGCONT);
  const size_t stopped = out.find(leave) + leave.size();
  EXPECT_TRUE(ReadUntil(job.master, out, enter, stopped));
  EXPECT_TRUE(Raw(ModeOf(job.master)));

  kill(job.pid, SIGTERM);
  EXPECT_TRUE(ReadUntil(job.master, out, leave, out.find(enter, stopped) + enter.size()));
  EXPECT_EQ(job.Status(), 128 + SIGTERM);
  EXPECT_TRUE(Cooked(ModeOf(job.master)));
}

TEST(TerminalSession, TerminalThatHangsUpEndsTheProgramInsteadOfSpinning) {
  Job job;
  StartJob(End::kHangUp, job);
  std::string out;
  ASSERT_TRUE(ReadUntil(job.master, out, SessionEnterBytes()));
  close(job.master);
  job.master = -1;
  // The leader's end closes the news: seen at once, or not before the deadline.
  std::string news;
  ReadUntil(job.news, news, "(never sent)");
  pollfd p{job.news, POLLIN, 0};
  char byte;
  ASSERT_TRUE(poll(&p, 1, 0) == 1 && read(job.news, &byte, 1) == 0) << "the job still runs";
  EXPECT_EQ(job.Status(), 128 + SIGHUP);
}

}  // namespace
}  // namespace qel
