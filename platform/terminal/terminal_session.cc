#include "platform/terminal/terminal_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/terminal/terminal_input.h"

namespace qel {

namespace {

constexpr std::string_view kAlternateScreenOn = "\x1b[?1049h";
constexpr std::string_view kAlternateScreenOff = "\x1b[?1049l";
constexpr std::string_view kColoursReset = "\x1b[0m";
constexpr std::string_view kCursorShapeDefault = "\x1b[0 q";
constexpr std::string_view kCursorShow = "\x1b[?25h";

// Signals that end the process: the terminal is restored, then the signal
// takes its default course. One that was ignored when the session opened
// (nohup, a background job) stays ignored.
constexpr std::array<int, 4> kEndingSignals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
// Crashes: always restored, on a stack of their own so that a stack
// overflow is restored too.
constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kHandledCount = kEndingSignals.size() + kCrashSignals.size() + 4;  // + WINCH, TSTP, CONT, USR1

constexpr char kResizedByte = 'W';
constexpr char kResumedByte = 'C';
constexpr char kScreenshotByte = 'S';
constexpr char kEndingByte = 'E';

// Once the grace is over, the leave bytes get this long before the end
// comes without them: a terminal that takes no bytes cannot hold it up.
constexpr unsigned kLeaveGraceSeconds = 1;

// Everything the handlers use, set up before they are installed and left
// alone while they are.
struct SessionState {
  int in_fd = -1;
  int out_fd = -1;
  int pipe_read = -1;
  int pipe_write = -1;
  termios saved{};  // the terminal as the session found it
  termios raw{};
  std::array<char, 128> enter{};
  size_t enter_size = 0;
  std::array<char, 128> leave{};
  size_t leave_size = 0;
  std::array<int, kHandledCount> signals{};
  std::array<struct sigaction, kHandledCount> previous{};
  int handled = 0;
  bool ending_deferred = false;      // the ending signals only noted, SIGALRM the grace timer
  struct sigaction previous_alarm {};  // while ending_deferred
};

SessionState g_session;
bool g_open = false;
// 1 while the terminal is in the session's mode: what a handler restores.
volatile sig_atomic_t g_held = 0;
// 1 when a handler has put news in the pipe: an idle poll of the keyboard
// need not read the pipe to find it empty.
volatile sig_atomic_t g_news = 0;
// The ending signal noted while the ending is deferred; 0 before one came.
volatile sig_atomic_t g_end_signal = 0;
// 1 once the grace timer has fired: its second firing ends without the leave bytes.
volatile sig_atomic_t g_grace_over = 0;
// The stack crash handlers run on.
std::array<char, 64 * 1024> g_crash_stack;

// write(2) until done; nothing else, so a handler may call it.
void WriteSafely(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n > 0) {
      bytes += n;
      size -= static_cast<size_t>(n);
    } else if (!(n < 0 && errno == EINTR)) {
      return;
    }
  }
}

// Async-signal-safe. Pre: the session's signals are blocked, or this runs
// in one of its handlers.
void LeaveNow() {
  if (!g_held) return;
  g_held = 0;
  WriteSafely(g_session.out_fd, g_session.leave.data(), g_session.leave_size);
  tcsetattr(g_session.in_fd, TCSANOW, &g_session.saved);
}

// Async-signal-safe; the same precondition as LeaveNow.
void EnterNow() {
  if (g_held) return;
  tcsetattr(g_session.in_fd, TCSANOW, &g_session.raw);
  WriteSafely(g_session.out_fd, g_session.enter.data(), g_session.enter_size);
  g_held = 1;
}

void Notify(char what) {
  const int saved_errno = errno;
  g_news = 1;
  const ssize_t n = write(g_session.pipe_write, &what, 1);  // a full pipe has the news already
  static_cast<void>(n);
  errno = saved_errno;
}

// SA_RESETHAND has put the default action back: raised again, the signal
// is delivered with it as soon as the handler returns (a fault faults again).
void OnEndingSignal(int signal_number) {
  LeaveNow();
  raise(signal_number);
}

// Async-signal-safe: the signal's default action, taken now.
[[noreturn]] void EndByDefault(int signal_number) {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal_number, &default_action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);  // a signal whose default is not to end
}

// The program is told at its next poll; the grace timer ends it if that
// poll never comes or what it runs there does not return.
void OnEndNoted(int signal_number) {
  if (g_end_signal != 0) return;  // the end is under way already
  const int saved_errno = errno;
  g_end_signal = signal_number;
  alarm(kEndGraceSeconds);
  errno = saved_errno;
  Notify(kEndingByte);
}

// The grace is over: the end made at once when the ending is not deferred.
// Installed with SA_NODEFER, so that a second firing cuts a leave that hangs.
void OnEndGraceOver(int) {
  const int signal_number = g_end_signal;
  if (signal_number == 0) return;  // an alarm of someone else's: nothing is ending
  if (!g_grace_over) {
    g_grace_over = 1;
    alarm(kLeaveGraceSeconds);
    LeaveNow();
  }
  EndByDefault(signal_number);
}

void OnResize(int) { Notify(kResizedByte); }

void OnScreenshot(int) { Notify(kScreenshotByte); }

// Also after SIGSTOP, which cannot be caught: what was on the screen may
// have been drawn over while stopped.
void OnContinue(int) { Notify(kResumedByte); }

void OnStop(int) {
  const int saved_errno = errno;
  const bool was_held = g_held;
  LeaveNow();
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &stop, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);  // stopped here until SIGCONT
  sigprocmask(SIG_BLOCK, &tstp, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  if (was_held) EnterNow();
  Notify(kResumedByte);
  errno = saved_errno;
}

sigset_t HandledSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int i = 0; i < g_session.handled; ++i) sigaddset(&set, g_session.signals[i]);
  return set;
}

// Keeps the session's handlers out while the normal flow changes the mode.
class SignalsHeldBack {
 public:
  SignalsHeldBack() {
    const sigset_t set = HandledSet();
    sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalsHeldBack() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
  SignalsHeldBack(const SignalsHeldBack&) = delete;
  SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

 private:
  sigset_t old_;
};

struct sigaction ActionOf(void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  // While a handler runs, the others wait: each sees the mode whole.
  sigemptyset(&action.sa_mask);
  for (int s : kEndingSignals) sigaddset(&action.sa_mask, s);
  sigaddset(&action.sa_mask, SIGTSTP);
  sigaddset(&action.sa_mask, SIGWINCH);
  return action;
}

void Install(int signal_number, void (*handler)(int), int flags, bool keep_ignored) {
  struct sigaction previous {};
  sigaction(signal_number, nullptr, &previous);
  if (keep_ignored && previous.sa_handler == SIG_IGN) return;
  const struct sigaction action = ActionOf(handler, flags);
  sigaction(signal_number, &action, nullptr);
  g_session.signals[g_session.handled] = signal_number;
  g_session.previous[g_session.handled] = previous;
  ++g_session.handled;
}

void InstallHandlers() {
  g_session.handled = 0;
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
    stack_t crash_stack{};
    crash_stack.ss_sp = g_crash_stack.data();
    crash_stack.ss_size = g_crash_stack.size();
    sigaltstack(&crash_stack, nullptr);
  }
  for (int s : kEndingSignals) Install(s, OnEndingSignal, SA_RESETHAND, true);
  for (int s : kCrashSignals) Install(s, OnEndingSignal, SA_RESETHAND | SA_ONSTACK, false);
  Install(SIGWINCH, OnResize, SA_RESTART, false);
  Install(SIGCONT, OnContinue, SA_RESTART, false);
  Install(SIGUSR1, OnScreenshot, SA_RESTART, false);
  Install(SIGTSTP, OnStop, SA_RESTART, true);
}

void RemoveHandlers() {
  for (int i = 0; i < g_session.handled; ++i) sigaction(g_session.signals[i], &g_session.previous[i], nullptr);
  g_session.handled = 0;
  if (g_session.ending_deferred) {
    alarm(0);
    sigaction(SIGALRM, &g_session.previous_alarm, nullptr);
    g_session.ending_deferred = false;
  }
  g_end_signal = 0;
  g_grace_over = 0;
}

// exit() from anywhere in the program leaves a sane terminal too.
void RestoreAtExit() {
  const SignalsHeldBack held_back;
  LeaveNow();
}

template <size_t N>
bool StoreBytes(const std::string& bytes, std::array<char, N>& store, size_t& size) {
  if (bytes.size() > store.size()) return false;
  std::memcpy(store.data(), bytes.data(), bytes.size());
  size = bytes.size();
  return true;
}

termios RawOf(const termios& cooked) {
  termios raw = cooked;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // A read returns at once with what is there: input is read without waiting.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  return raw;
}

// Signals, output and line ends as they were; only the echo and the wait
// for a whole line are off.
termios QuietOf(const termios& cooked) {
  termios quiet = cooked;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON);
  quiet.c_cc[VMIN] = 0;
  quiet.c_cc[VTIME] = 0;
  return quiet;
}

}  // namespace

std::string SessionEnterBytes(KeyProtocol keys) {
  std::string bytes(kAlternateScreenOn);
  if (keys == KeyProtocol::kAsking) bytes += kKeyProtocolQuery;
  if (keys == KeyProtocol::kKitty) bytes += kKittyKeysPush;
  if (keys == KeyProtocol::kModifyOtherKeys) bytes += kModifyOtherKeysOn;
  bytes += kMouseReportsOn;
  bytes += kBracketedPasteOn;
  return bytes;
}

// The kitty key stack is the alternate screen's own: it is popped before
// the screen is left.
std::string SessionLeaveBytes(KeyProtocol keys) {
  std::string bytes(kBracketedPasteOff);
  bytes += kMouseReportsOff;
  if (keys == KeyProtocol::kModifyOtherKeys) bytes += kModifyOtherKeysOff;
  if (keys == KeyProtocol::kKitty) bytes += kKittyKeysPop;
  bytes += kColoursReset;
  bytes += kCursorShapeDefault;
  bytes += kCursorShow;
  bytes += kAlternateScreenOff;
  return bytes;
}

std::unique_ptr<TerminalSession> TerminalSession::Open(int in_fd, int out_fd, SessionMode mode) {
  if (g_open) {
    errno = EBUSY;
    return nullptr;
  }
  if (!isatty(in_fd) || !isatty(out_fd)) return nullptr;
  termios saved{};
  if (tcgetattr(in_fd, &saved) != 0) return nullptr;
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) return nullptr;

  g_session.in_fd = in_fd;
  g_session.out_fd = out_fd;
  g_session.pipe_read = pipe_fds[0];
  g_session.pipe_write = pipe_fds[1];
  g_session.saved = saved;
  const bool screen = mode == SessionMode::kScreen;
  g_session.raw = screen ? RawOf(saved) : QuietOf(saved);
  if (!StoreBytes(screen ? SessionEnterBytes() : std::string(), g_session.enter, g_session.enter_size) ||
      !StoreBytes(screen ? SessionLeaveBytes() : std::string(), g_session.leave, g_session.leave_size)) {
    std::abort();  // the byte strings are constants that fit
  }
  static const bool at_exit_registered = std::atexit(RestoreAtExit) == 0;
  static_cast<void>(at_exit_registered);

  std::unique_ptr<TerminalSession> session(new TerminalSession(in_fd, out_fd, pipe_fds[0]));
  session->screen_ = screen;
  {
    // Installed with the signals held back, so none finds half a session.
    sigset_t all;
    sigfillset(&all);
    sigset_t old;
    sigprocmask(SIG_BLOCK, &all, &old);
    InstallHandlers();
    g_open = true;
    EnterNow();
    sigprocmask(SIG_SETMASK, &old, nullptr);
  }
  struct termios now {};
  if (tcgetattr(in_fd, &now) != 0 || (now.c_lflag & ICANON)) {
    const int err = errno != 0 ? errno : EIO;
    session.reset();
    errno = err;
    return nullptr;
  }
  return session;
}

TerminalSession::~TerminalSession() {
  {
    const SignalsHeldBack held_back;
    LeaveNow();
    RemoveHandlers();
    g_open = false;
  }
  close(g_session.pipe_read);
  close(g_session.pipe_write);
  g_session.pipe_read = g_session.pipe_write = -1;
}

void TerminalSession::Release() {
  const SignalsHeldBack held_back;
  LeaveNow();
  released_ = true;
}

void TerminalSession::Reclaim() {
  const SignalsHeldBack held_back;
  EnterNow();
  released_ = false;
}

SessionSignals TerminalSession::TakeSignals() {
  SessionSignals seen;
  if (!g_news) return seen;
  g_news = 0;  // news that comes from here on sets it again
  char bytes[64];
  ssize_t n;
  while ((n = read(signal_fd_, bytes, sizeof bytes)) > 0 || (n < 0 && errno == EINTR)) {
    for (ssize_t i = 0; i < n; ++i) {
      if (bytes[i] == kResizedByte) seen.resized = true;
      if (bytes[i] == kResumedByte) seen.resumed = true;
      if (bytes[i] == kScreenshotByte) seen.screenshot = true;
    }
  }
  return seen;
}

void TerminalSession::DeferEnding() {
  const SignalsHeldBack held_back;
  if (g_session.ending_deferred) return;
  const struct sigaction grace = ActionOf(OnEndGraceOver, SA_NODEFER);
  sigaction(SIGALRM, &grace, &g_session.previous_alarm);
  // Returns to the program, which may be in a blocking call: SA_RESTART.
  const struct sigaction noted = ActionOf(OnEndNoted, SA_RESTART);
  for (int i = 0; i < g_session.handled; ++i) {
    const int s = g_session.signals[i];
    if (std::find(kEndingSignals.begin(), kEndingSignals.end(), s) != kEndingSignals.end()) {
      sigaction(s, &noted, nullptr);
    }
  }
  g_session.ending_deferred = true;
}

int TerminalSession::ending_signal() const { return g_end_signal; }

int TerminalSession::NoteEnding(int signal_number) {
  const SignalsHeldBack held_back;
  if (g_end_signal == 0) {
    g_end_signal = signal_number;
    if (g_session.ending_deferred) alarm(kEndGraceSeconds);
  }
  return g_end_signal;
}

void TerminalSession::EndBySignal(int signal_number, std::string_view unsaved) {
  // Held back for good, SIGALRM not among them: the grace timer still cuts
  // a leave that hangs.
  const sigset_t held = HandledSet();
  sigprocmask(SIG_BLOCK, &held, nullptr);
  LeaveNow();
  if (unsaved.empty()) EndByDefault(signal_number);
  const std::string line = std::string(unsaved) + "\n";
  WriteSafely(STDERR_FILENO, line.data(), line.size());
  _exit(kWorkNotSavedExitCode);
}

void TerminalSession::UseKeyProtocol(KeyProtocol keys) {
  if (!screen_ || key_protocol_ != KeyProtocol::kAsking || keys == KeyProtocol::kAsking) return;
  key_protocol_ = keys;
  const SignalsHeldBack held_back;
  const std::string enter = SessionEnterBytes(keys);
  const std::string leave = SessionLeaveBytes(keys);
  if (!StoreBytes(enter, g_session.enter, g_session.enter_size) ||
      !StoreBytes(leave, g_session.leave, g_session.leave_size)) {
    std::abort();  // the byte strings are constants that fit
  }
  if (g_held) {
    const std::string_view on = keys == KeyProtocol::kKitty ? kKittyKeysPush : kModifyOtherKeysOn;
    WriteSafely(g_session.out_fd, on.data(), on.size());
  }
}

void TerminalSession::Size(int& columns, int& rows) const {
  winsize size{};
  if (ioctl(out_fd_, TIOCGWINSZ, &size) != 0) size = {};
  columns = size.ws_col;
  rows = size.ws_row;
}

}  // namespace qel
