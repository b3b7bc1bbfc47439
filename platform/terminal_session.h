#pragma once
// The process's hold on its terminal: raw mode, the alternate screen and the
// input protocols, undone on every way out: the session's end, exit(), a
// hand-over before a child or exec (Release), a fatal signal and a crash.
// What a signal handler runs is async-signal-safe: a byte string and the
// termios saved when the session opened. An outside stop (SIGTSTP) gives the
// terminal back while stopped and takes it again on continue. The terminal
// belongs to the whole process, so one session at most is open at a time.

#include <memory>
#include <string>

namespace qel {

// The bytes that enter the session's screen and turn the input protocols on
// (kitty keys, modifyOtherKeys, mouse reports, bracketed paste), and those
// that undo it all in the reverse order, with the colours reset and the
// cursor shown in the terminal's own shape.
std::string SessionEnterBytes();
std::string SessionLeaveBytes();

// What the session's signal handlers saw since the last TakeSignals.
struct SessionSignals {
  bool resized = false;  // SIGWINCH
  bool resumed = false;  // continued after a stop: the screen's contents are unknown
};

class TerminalSession {
 public:
  // Takes the terminal over: termios and input on in_fd, output on out_fd.
  // nullptr (errno set) when in_fd or out_fd is no terminal, its mode cannot
  // be set, or a session is open already (EBUSY).
  static std::unique_ptr<TerminalSession> Open(int in_fd, int out_fd);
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

  // Columns and rows of the terminal; 0 and 0 when it does not say.
  void Size(int& columns, int& rows) const;

 private:
  TerminalSession(int in_fd, int out_fd, int signal_fd)
      : in_fd_(in_fd), out_fd_(out_fd), signal_fd_(signal_fd) {}

  int in_fd_;
  int out_fd_;
  int signal_fd_;
  bool released_ = false;
};

}  // namespace qel
