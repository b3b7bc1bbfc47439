#include "platform/terminal/terminal_console.h"

#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/dos/descriptor_io.h"
#include "platform/terminal/private/screenshot.h"

namespace qel {

namespace {

// Bytes taken from the terminal in one Pump at most, so that a flood of
// input cannot keep the program from its screen.
constexpr size_t kPumpReadLimit = 64 * 1024;
// Input that comes within this long of a flood's last bytes belongs to it;
// short, so that a key typed after a paste (its Enter, then Esc) is typed.
constexpr int64_t kFloodTailMicros = 50'000;
// After a rest that found no input, the reads of the pass it wakes find none
// either: the next rest's poll sees anything that comes meanwhile.
constexpr int64_t kQuietAfterRestMicros = 2000;

bool SamePointer(const std::optional<CellPos>& a, const std::optional<CellPos>& b) {
  if (!a || !b) return !a && !b;
  return a->row == b->row && a->col == b->col;
}

bool SameScreen(const Screen& a, const Screen& b) {
  return SameCells(a.cells.data(), b.cells.data(), a.cells.size()) && a.cursor == b.cursor &&
         (a.cursor == CursorLook::kHidden || (a.cursor_row == b.cursor_row && a.cursor_col == b.cursor_col));
}

timespec PollTimeoutOf(int64_t micros) {
  if (micros < 0) micros = 0;
  return {static_cast<time_t>(micros / 1'000'000), static_cast<long>(micros % 1'000'000 * 1000)};
}

}  // namespace

std::unique_ptr<TerminalConsole> TerminalConsole::Open(int in_fd, int out_fd, MonotonicMicros now_micros) {
  std::unique_ptr<TerminalSession> session = TerminalSession::Open(in_fd, out_fd);
  if (session == nullptr) return nullptr;
  return std::unique_ptr<TerminalConsole>(new TerminalConsole(std::move(session), std::move(now_micros)));
}

TerminalConsole::TerminalConsole(std::unique_ptr<TerminalSession> session, MonotonicMicros now_micros)
    : session_(std::move(session)), now_micros_(std::move(now_micros)) {
  CheckSize();
}

void TerminalConsole::Pump(Keyboard& keyboard, Mouse& mouse) {
  TakeSignals();
  bool got_bytes = false;
  char bytes[4096];
  const bool quiet = quiet_until_micros_ && now_micros_() < *quiet_until_micros_;
  for (size_t taken = 0; !quiet && taken < kPumpReadLimit;) {
    const ssize_t n = read(session_->in_fd(), bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // raw mode reads 0 when nothing is waiting
    decoder_.Feed(std::string_view(bytes, static_cast<size_t>(n)));
    taken += static_cast<size_t>(n);
    got_bytes = true;
  }

  const int64_t now = now_micros_();
  std::vector<InputEvent> events;
  size_t typed = 0;
  const auto drain = [&] {
    InputEvent event;
    while (decoder_.Next(event)) {
      if (event.kind == InputKind::kReply) {
        TakeReply(event.reply);
        continue;
      }
      // While the room request hides the screen, nothing may act unseen.
      if (room_asked_) continue;
      if (event.kind == InputKind::kKey) ++typed;
      events.push_back(std::move(event));
    }
  };
  drain();
  if (got_bytes) {
    input_since_frame_ = true;
    quiet_until_micros_.reset();
    esc_due_micros_.reset();
    if (decoder_.Pending()) esc_due_micros_ = now + int64_t{decoder_.TimeoutMs()} * 1000;
  } else if (esc_due_micros_ && now >= *esc_due_micros_) {
    esc_due_micros_.reset();
    decoder_.Timeout();
    drain();
  }

  // More keys at once than the BIOS buffer holds are no typing but a flood,
  // or a paste the terminal did not bracket; so is its tail, what comes
  // within kFloodTailMicros of its last bytes. Its keys are taken as
  // pasted, its clicks dropped.
  const bool burst = typed > Keyboard::kCapacity;
  const bool flood = burst || (got_bytes && flood_until_micros_ && now < *flood_until_micros_);
  if (flood) flood_until_micros_ = now + kFloodTailMicros;
  for (const InputEvent& event : events) {
    if (event.kind == InputKind::kMouse) {
      if (!flood) mouse.Push(event.mouse);
    } else if (event.kind == InputKind::kPasted || flood) {
      keyboard.Paste(event.key);
    } else {
      keyboard.Push(event.key);
    }
  }
}

// The answer to the keys' question: kitty's flags come before the device
// attributes only from a terminal with kitty's protocol.
void TerminalConsole::TakeReply(const std::string& reply) {
  const ReplyKind kind = KindOfReply(reply);
  if (kind == ReplyKind::kKittyFlags) session_->UseKeyProtocol(KeyProtocol::kKitty);
  if (kind == ReplyKind::kDeviceAttributes) session_->UseKeyProtocol(KeyProtocol::kModifyOtherKeys);
}

void TerminalConsole::Present(const Video& video, const Mouse& mouse) {
  TakeSignals();
  margin_ = ShownCellOf(' ', 0x00, video.adapter(), kDefaultEgaPalette).pen;
  PlaceScreen();
  std::optional<CellPos> pointer;
  if (mouse.pointer_shown()) pointer = CellPos{mouse.pointer_row(), mouse.pointer_col()};
  if (!wanted_ || video.generation() != wanted_generation_ || !SamePointer(pointer, wanted_pointer_)) {
    Screen screen = ScreenOf(video, pointer);
    shot_ = Screenshot{video.page(video.shown_page()), video.palette()};
    row_one_written_ = RowOneWritten(video.page(video.shown_page()));
    wanted_generation_ = video.generation();
    wanted_pointer_ = pointer;
    if (!wanted_ || !SameScreen(screen, *wanted_)) {
      wanted_ = std::move(screen);
      held_ = true;
    }
  }
  SendHeldIfDue();
}

void TerminalConsole::PresentNow(const Video& video, const Mouse& mouse) {
  Present(video, mouse);
  if (held_) Send();
}

void TerminalConsole::Rest(Clock& clock, int64_t max_micros) {
  max_micros = std::max<int64_t>(max_micros, 0);
  if (clock.IsVirtual()) {
    EndIfNoted();
    SendHeldIfDue();
    Wait(std::min(max_micros, kVirtualRestMicros));
    // At most a tick's length for each look, however long the rest: a
    // virtual clock runs on at the pace it always had.
    clock.Sleep(std::min(max_micros, MicrosAtTick(1)));
    SendHeldIfDue();
    return;
  }
  const int64_t end = now_micros_() + max_micros;
  for (;;) {
    EndIfNoted();
    SendHeldIfDue();
    const int64_t now = now_micros_();
    if (now >= end) return;
    // The rest ends at the earliest of: its own end, a held frame's turn,
    // and the decoder's deadline for bytes it holds (then Pump decides).
    const std::optional<int64_t> decoder_due = DecoderDue();
    if (decoder_due && now >= *decoder_due) return;
    int64_t wake = end;
    if (held_ && last_frame_micros_) wake = std::min(wake, *last_frame_micros_ + kFrameSpacingMicros);
    if (decoder_due) wake = std::min(wake, *decoder_due);
    if (Wait(wake - now)) {
      quiet_until_micros_.reset();
      return;
    }
    quiet_until_micros_ = now_micros_() + kQuietAfterRestMicros;
  }
}

std::optional<int64_t> TerminalConsole::DecoderDue() const { return esc_due_micros_; }

void TerminalConsole::Release() { session_->Release(); }

void TerminalConsole::Reclaim() {
  session_->Reclaim();
  quiet_until_micros_.reset();
  session_->TakeSignals();  // what happened while released is repainted now
  output_.Forget();
  CheckSize();
  held_ = wanted_.has_value();
  Send();
}

void TerminalConsole::SetEndHook(EndHook hook) {
  end_hook_ = std::move(hook);
  session_->DeferEnding();
}

void TerminalConsole::TakeSignals() {
  EndIfNoted();
  const SessionSignals seen = session_->TakeSignals();
  if (seen.screenshot && shot_) SaveScreenshot(ScreenshotDirectory(), program_invocation_short_name, *shot_);
  if ((!seen.resized && !seen.resumed) || session_->released()) return;
  output_.Forget();
  CheckSize();
  held_ = wanted_.has_value();
  SendHeldIfDue();
}

void TerminalConsole::CheckSize() {
  session_->Size(columns_, rows_);
  const bool unknown = columns_ == 0 && rows_ == 0;
  room_asked_ = !unknown && (columns_ < kColumns || rows_ < kFewestRows);
  PlaceScreen();
  if (room_asked_) Write(output_.RenderRoomRequest(columns_, rows_));
}

// A terminal of kFewestRows shows rows 2-25, or rows 1-24 while row 1
// holds more than the banner frame's top edge; clicks are taken on the rows
// shown.
void TerminalConsole::PlaceScreen() {
  output_.Place(columns_, rows_, margin_, row_one_written_);
  decoder_.SetScreenOrigin(output_.origin().row, output_.origin().col);
}

void TerminalConsole::SendHeldIfDue() {
  if (!held_) return;
  // The frame that answers input goes out at once; only frames drawn with
  // no input between them (animations) are spaced.
  if (!input_since_frame_ && last_frame_micros_ && now_micros_() - *last_frame_micros_ < kFrameSpacingMicros) {
    return;
  }
  Send();
}

void TerminalConsole::Send() {
  held_ = false;
  input_since_frame_ = false;
  if (room_asked_ || !wanted_) return;
  PlaceScreen();
  const std::string bytes = output_.Render(*wanted_);
  if (bytes.empty()) return;
  Write(bytes);
  last_frame_micros_ = now_micros_();
}

void TerminalConsole::Write(const std::string& bytes) {
  if (terminal_gone_) return;
  if (!WriteAll(session_->out_fd(), bytes)) HangUp();
}

bool TerminalConsole::Wait(int64_t micros) {
  // A terminal gone is left out (fd -1), or its hang-up would wake every poll.
  pollfd fds[2] = {{terminal_gone_ ? -1 : session_->in_fd(), POLLIN, 0}, {session_->signal_fd(), POLLIN, 0}};
  const timespec timeout = PollTimeoutOf(micros);
  const int ready = ppoll(fds, 2, &timeout, nullptr);
  if (ready <= 0) return false;  // the time is up, or a signal came: its byte is in the pipe
  if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    HangUp();
    return false;
  }
  if (fds[1].revents & POLLIN) TakeSignals();
  return (fds[0].revents & POLLIN) != 0;
}

void TerminalConsole::HangUp() {
  if (ending_) {
    terminal_gone_ = true;
    return;
  }
  End(SIGHUP);
}

void TerminalConsole::EndIfNoted() {
  if (ending_) return;
  const int signal_number = session_->ending_signal();
  if (signal_number != 0) End(signal_number);
}

void TerminalConsole::End(int signal_number) {
  ending_ = true;
  std::string unsaved;
  if (end_hook_) {
    signal_number = session_->NoteEnding(signal_number);  // the grace timer is armed
    unsaved = end_hook_();
  }
  session_->EndBySignal(signal_number, unsaved);
}

}  // namespace qel
