#pragma once
// The process's hold on its terminal: raw mode, the alternate screen and the
// input protocols, undone on every way out: the session's end, exit(), a
// hand-over before a child or exec (Release), a fatal signal and a crash.
// What a signal handler runs is async-signal-safe: a byte string and the
// termios saved when the session opened. An outside stop (SIGTSTP) gives the
// terminal back while stopped and takes it again on continue. The terminal
// belongs to the whole process, so one session at most is open at a time.
// A program with work to save may have SIGHUP and SIGTERM noted instead of
// ending it at once (DeferEnding); a grace timer then ends it all the same.

#include <memory>
#include <string>
#include <string_view>

namespace qel {

// How long a noted SIGHUP or SIGTERM waits for the program to end by
// itself before the session ends it as the signal would have.
inline constexpr unsigned kEndGraceSeconds = 3;
// The exit status of a program ended by a signal whose work could not be
// saved first.
inline constexpr int kWorkNotSavedExitCode = 1;

// How the terminal is asked to report keys: not known yet (it is asked),
// kitty's protocol, or xterm's modifyOtherKeys.
enum class KeyProtocol { kAsking, kKitty, kModifyOtherKeys };

// The bytes that enter the session's screen and turn the input protocols on
// (the keys' protocol or the question which, mouse reports, bracketed
// paste), and those that undo it all in the reverse order, with the colours
// reset and the cursor shown in the terminal's own shape.
std::string SessionEnterBytes(KeyProtocol keys = KeyProtocol::kAsking);
std::string SessionLeaveBytes(KeyProtocol keys = KeyProtocol::kAsking);

// What the session's signal handlers saw since the last TakeSignals.
struct SessionSignals {
  bool resized = false;  // SIGWINCH
  bool resumed = false;  // continued after a stop: the screen's contents are unknown
  bool screenshot = false;  // SIGUSR1: the shown screen is to be saved
};

// What a session makes of the terminal while it holds it.
enum class SessionMode {
  kScreen,  // raw mode, the alternate screen and the input protocols
  kQuiet,   // the normal screen as it is; keys neither echoed nor held for a line end
};

class TerminalSession {
 public:
  // Takes the terminal over: termios and input on in_fd, output on out_fd.
  // nullptr (errno set) when in_fd or out_fd is no terminal, its mode cannot
  // be set, or a session is open already (EBUSY).
  static std::unique_ptr<TerminalSession> Open(int in_fd, int out_fd, SessionMode mode = SessionMode::kScreen);
  // Also takes back a grace timer still armed: the program ends by itself.
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // The terminal in the state the session found it, for a child to use;
  // the handlers stay, and restore nothing while released.
  void Release();
  // Raw mode, the alternate screen and the protocols again.
  void Reclaim();
  bool released() const { return released_; }

  int in_fd() const { return in_fd_; }
  int out_fd() const { return out_fd_; }
  // Becomes readable when a signal wants the console's attention.
  int signal_fd() const { return signal_fd_; }
  SessionSignals TakeSignals();

  // The terminal's answer: the keys' protocol turned on now and at every
  // later entry, and off on every way out. Once only; later calls change
  // nothing. A quiet session has none.
  void UseKeyProtocol(KeyProtocol keys);
  KeyProtocol key_protocol() const { return key_protocol_; }

  // Columns and rows of the terminal; 0 and 0 when it does not say.
  void Size(int& columns, int& rows) const;

  // From here on SIGHUP, SIGTERM, SIGINT and SIGQUIT end nothing in their
  // handlers: the first of them is noted (ending_signal, a byte on
  // signal_fd) and arms the grace timer (SIGALRM, taken over while the
  // session lasts), whose end is the one made at once otherwise. Later ones
  // change nothing; an ignored signal stays ignored.
  void DeferEnding();
  // The signal noted since DeferEnding; 0 when none came.
  int ending_signal() const;
  // The end noted from the normal flow (the terminal hung up), grace timer
  // and all, unless a signal's is noted already; the signal noted first.
  int NoteEnding(int signal_number);
  // The terminal restored, then signal_number's default action: the end the
  // signal makes without the session. The grace timer stays armed meanwhile,
  // so a terminal that takes no more bytes cannot hold it up. With a line
  // `unsaved`, it is said on standard error instead, after the restore, and
  // the program exits with kWorkNotSavedExitCode.
  [[noreturn]] void EndBySignal(int signal_number, std::string_view unsaved = {});

 private:
  TerminalSession(int in_fd, int out_fd, int signal_fd)
      : in_fd_(in_fd), out_fd_(out_fd), signal_fd_(signal_fd) {}

  int in_fd_;
  int out_fd_;
  int signal_fd_;
  bool released_ = false;
  bool screen_ = true;
  KeyProtocol key_protocol_ = KeyProtocol::kAsking;
};

}  // namespace qel
