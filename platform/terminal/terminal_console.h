#pragma once
// The console of the virtual PC on a real terminal: the shown page (and the
// mouse pointer while shown) presented as the cells that changed, one write
// a frame; the first frame after input at once, frames drawn with no input
// between them at most kFramesPerSecond; keys and mouse reports
// decoded into the keyboard buffer and the mouse queue; rests that sleep on
// the input. It is also the terminal's hand-over for children and exec.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/devices/clock.h"
#include "platform/machine/console.h"
#include "platform/dos/dos.h"
#include "platform/terminal/screen_diff.h"
#include "platform/terminal/private/screenshot.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_output.h"
#include "platform/terminal/terminal_session.h"

namespace qel {

inline constexpr int kFramesPerSecond = 60;
inline constexpr int64_t kFrameSpacingMicros = 1'000'000 / kFramesPerSecond;
// With a virtual clock a rest looks at the input this long in real time,
// then lets the virtual time pass at once.
inline constexpr int64_t kVirtualRestMicros = 1000;

class TerminalConsole final : public Console, public TerminalHandover {
 public:
  // Takes the terminal on in_fd and out_fd over (see TerminalSession);
  // nullptr, errno set, when it cannot. Frame spacing and the Esc wait are
  // timed by now_micros.
  static std::unique_ptr<TerminalConsole> Open(int in_fd, int out_fd,
                                               MonotonicMicros now_micros = SteadyMicros);

  // Reads every byte waiting, without blocking; keys go to the keyboard
  // buffer (pasted ones as pasted, and so do the keys of a flood: more at
  // once than the buffer holds), mouse reports to the mouse queue. What the
  // decoder holds is taken as complete after its TimeoutMs without a byte.
  // While the terminal is smaller than 80x24 keys and clicks are dropped; on
  // a larger one the screen is centred and clicks are taken relative to it
  // (at 80x24 to the rows shown, see PlaceScreen).
  void Pump(Keyboard& keyboard, Mouse& mouse) override;
  // Writes the cells that changed. A frame asked for within
  // kFrameSpacingMicros of the last one with no input since is held; Rest
  // sends it when due.
  void Present(const Video& video, const Mouse& mouse) override;
  // Writes the cells that changed, held back or not.
  void PresentNow(const Video& video, const Mouse& mouse) override;
  // Sleeps on the input for at most max_micros (less when a held frame or
  // the decoder's deadline is due). With a virtual clock: the input is
  // looked at for kVirtualRestMicros of real time and the clock moves on by
  // max_micros, at most a tick's length.
  void Rest(Clock& clock, int64_t max_micros) override;

  // The terminal as the session found it, for a child; then taken back and
  // repainted whole.
  void Release() override;
  void Reclaim() override;

  // What the program does before SIGHUP, SIGTERM, SIGINT, SIGQUIT or the
  // terminal's hang-up ends it: save its work. From the first call on,
  // those signals are only noted in their handlers. The hook runs once, at
  // the program's next Pump, Present or Rest, never inside a signal handler;
  // then the program ends as the signal would have ended it, the terminal
  // restored first. A hook that could not save returns the line to say:
  // it goes to standard error once the terminal is restored, and the
  // program exits with kWorkNotSavedExitCode instead. The hook may draw,
  // present and write files; it should not wait for keys, which may never
  // come. A program not ended kEndGraceSeconds after the signal (its hook
  // still running, or no poll come) is ended all the same. Without a hook
  // those signals end the program at once. A later call replaces the hook.
  using EndHook = std::function<std::string()>;
  void SetEndHook(EndHook hook);

 private:
  TerminalConsole(std::unique_ptr<TerminalSession> session, MonotonicMicros now_micros);

  // Resizes and resumes: the size looked at again, everything repainted.
  // SIGUSR1: the screen last presented saved (see screenshot.h).
  void TakeSignals();
  void TakeReply(const std::string& reply);
  void CheckSize();
  void PlaceScreen();
  void SendHeldIfDue();
  // When the bytes the decoder holds count as complete, if it holds any.
  std::optional<int64_t> DecoderDue() const;
  void Send();
  void Write(const std::string& bytes);
  // Sleeps until input, a signal or `micros` have passed; true on input.
  bool Wait(int64_t micros);
  // The terminal is gone: the program ends as its SIGHUP would end it.
  // While the end hook runs, only noted: the hook goes on without a terminal.
  void HangUp();
  // A signal's end noted by the session is carried out now.
  void EndIfNoted();
  // The end hook, then the end signal_number makes.
  [[noreturn]] void End(int signal_number);

  std::unique_ptr<TerminalSession> session_;
  MonotonicMicros now_micros_;
  TerminalInputDecoder decoder_;
  TerminalOutput output_;

  std::optional<Screen> wanted_;        // the last screen presented
  uint64_t wanted_generation_ = 0;      // of the video, when wanted_ was made
  std::optional<CellPos> wanted_pointer_;
  bool held_ = false;                   // wanted_ not sent yet
  bool input_since_frame_ = false;      // bytes came since the last frame was sent
  std::optional<int64_t> last_frame_micros_;
  std::optional<Screenshot> shot_;      // the shown page and palette of wanted_, for SIGUSR1
  bool row_one_written_ = false;         // of wanted_'s page: see PlaceScreen
  bool room_asked_ = false;             // the terminal shows the room request instead
  int columns_ = 0;                     // the terminal's size, 0 x 0 when unknown
  int rows_ = 0;
  Pen margin_;                          // black, as the adapter shows it, around a centred screen
  std::optional<int64_t> esc_due_micros_;  // when the decoder's held bytes count as complete: every rest ends by then
  std::optional<int64_t> flood_until_micros_;  // input before then is part of a flood
  std::optional<int64_t> quiet_until_micros_;  // a rest found no input: Pump reads nothing before
  EndHook end_hook_;
  bool ending_ = false;         // the end hook runs: nothing starts it again
  bool terminal_gone_ = false;  // it hung up while the end hook ran: nothing more goes to it
};

}  // namespace qel
