#include "platform/dos/command_interpreter.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/dos/host_lookup.h"
#include "platform/devices/video.h"
#include "platform/machine/settings.h"

extern char** environ;

namespace qel {
namespace {

// The user's command runs as the interpreter's own script, after the trap
// on one line, so that its messages name it as written ("sh: 1: foo: not
// found"). The EXIT trap reports the last directory, also when the command
// ends with "exit", into the caller's pipe, opened by the name of its read
// end (which opened for writing is the pipe's write end): the command itself
// has no descriptor of it.
std::string ScriptOf(const std::string& command_line, int report_fd) {
  return "trap 'pwd -P 2>/dev/null >/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(report_fd) +
         "' EXIT; " + command_line;
}

constexpr size_t kMaxReport = 8192;
constexpr char kClearScreen[] = "\x1b[H\x1b[2J";

bool IsCls(const std::string& line) {
  const size_t begin = line.find_first_not_of(" \t");
  if (begin == std::string::npos) return false;
  const size_t end = line.find_last_not_of(" \t");
  return EqualIgnoringCase(std::string_view(line).substr(begin, end + 1 - begin), "CLS");
}

// COMSPEC when set, otherwise /bin/sh; a name without a slash is looked up
// on PATH.
int FindInterpreter(std::string& host_path) {
  const char* comspec = Setting("COMSPEC");
  const std::string name = comspec != nullptr && *comspec != '\0' ? comspec : "/bin/sh";
  if (name.find('/') == std::string::npos) {
    const std::optional<std::string> found = FindRunnable(PathDirectories(), {name});
    if (!found) return NoteHostReason(kDosFileNotFound, "not found on PATH");
    host_path = *found;
    return kDosOk;
  }
  if (IsRunnableFile(name)) {
    host_path = name;
    return kDosOk;
  }
  if (access(name.c_str(), F_OK) != 0) return NoteHostErrno(kDosFileNotFound, errno);
  return NoteHostErrno(kDosPermissionDenied, EACCES);
}

// CLS blanks the shown page in light grey on black and homes its cursor,
// so that a screen drawn after it shows nothing of the one before.
void ClearShownPage(Video& video) {
  PageMemory& page = video.page(video.shown_page());
  for (int i = 0; i < kPageBytes; i += 2) {
    page[i] = ' ';
    page[i + 1] = 0x07;
  }
  if (video.output_page() == video.shown_page()) video.SetCursor(1, 1);
}

std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Ctrl-C and Ctrl-Q typed while a command runs go to the command, as the
// terminal sends them to the whole foreground group; the caller stays.
class SignalsToChild {
 public:
  SignalsToChild() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &old_int_);
    sigaction(SIGQUIT, &ignore, &old_quit_);
  }
  ~SignalsToChild() {
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGQUIT, &old_quit_, nullptr);
  }
  SignalsToChild(const SignalsToChild&) = delete;
  SignalsToChild& operator=(const SignalsToChild&) = delete;

  // What the interpreter starts with: the signals the caller handled as
  // the defaults (a program started from it gets them so anyway); those the
  // caller was started with ignored stay ignored.
  void SetForChild(posix_spawnattr_t& attributes) const {
    sigset_t defaults;
    sigemptyset(&defaults);
    if (old_int_.sa_handler != SIG_IGN) sigaddset(&defaults, SIGINT);
    if (old_quit_.sa_handler != SIG_IGN) sigaddset(&defaults, SIGQUIT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  }

 private:
  struct sigaction old_int_ {};
  struct sigaction old_quit_ {};
};

// The pipe the interpreter reports its last directory into.
class Pipe {
 public:
  Pipe() {
    if (pipe2(fds_, O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  bool ok() const { return fds_[0] >= 0; }
  int read_fd() const { return fds_[0]; }
  void CloseRead() { CloseFd(fds_[0]); }
  void CloseWrite() { CloseFd(fds_[1]); }

 private:
  static void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  int fds_[2];
};

// What the interpreter reported before it ended: its last directory, or ""
// when it ended without reporting (killed, or replaced by exec).
std::string TakeReport(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::string report;
  char buf[1024];
  while (report.size() < kMaxReport) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    report.append(buf, static_cast<size_t>(n));
  }
  const size_t newline = report.find('\n');
  return newline == std::string::npos ? std::string() : report.substr(0, newline);
}

// Runs the line and waits; returns the errno that kept the interpreter
// from starting, 0 when it ran. The interpreter is spawned without a copy
// of the caller's memory (posix_spawn), which also reports a failed exec.
int RunInterpreter(const std::string& interpreter, const std::string& command_line,
                   std::string& last_dir) {
  std::string name = BaseName(interpreter);
  std::string path = interpreter;
  std::string dash_c = "-c";
  Pipe report;
  if (!report.ok()) return errno;
  std::string script = ScriptOf(command_line, report.read_fd());
  // $0 is the interpreter's name so that its messages read as usual.
  const std::vector<char*> argv = {path.data(), dash_c.data(), script.data(), name.data(), nullptr};
  std::fflush(nullptr);
  SignalsToChild signals;
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  signals.SetForChild(attributes);
  pid_t pid = 0;
  const int spawn_error = posix_spawn(&pid, path.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (spawn_error != 0) return spawn_error;

  report.CloseWrite();
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  last_dir = TakeReport(report.read_fd());
  return 0;
}

}  // namespace

int RunCommand(Dos& dos, const std::string& command_line) {
  std::string interpreter;
  if (const int err = FindInterpreter(interpreter); err != kDosOk) return err;
  TerminalHandover* terminal = dos.terminal();
  if (terminal != nullptr) terminal->Release();

  int result = kDosOk;
  if (IsCls(command_line)) {
    if (dos.video() != nullptr) ClearShownPage(*dos.video());
    if (isatty(STDOUT_FILENO)) {
      ssize_t written = write(STDOUT_FILENO, kClearScreen, sizeof kClearScreen - 1);
      static_cast<void>(written);
    }
  } else {
    std::string last_dir;
    if (const int err = RunInterpreter(interpreter, command_line, last_dir); err != 0) {
      result = DosErrorFromErrno(err);
    } else if (!last_dir.empty()) {
      // A directory that no drive holds is not carried over: the next
      // command starts where this one did.
      dos.AdoptHostDirectory(last_dir);
    }
  }

  if (terminal != nullptr) terminal->Reclaim();
  return result;
}

}  // namespace qel
