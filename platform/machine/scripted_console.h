#pragma once
// A console for tests: keys and clicks queued by name, each arriving when
// the virtual clock reaches its time; the clock moves on while the program
// rests, so time-driven screens run in virtual time. Frames the program
// presents are counted and the last one kept.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/devices/clock.h"
#include "platform/machine/console.h"

namespace qel {

// A key by name: "F1".."F12", "Alt-Q", "Ctrl-M", "Shift-Tab", "Ctrl-Left",
// "Enter", "Esc", "Tab", "Backspace", "Space", "Home", "End", "PgUp",
// "PgDn", "Up", "Down", "Left", "Right", "Ins", "Del", or one character
// ("a", "A", "-"). Modifiers combine: "Ctrl-PgUp", "Alt-F1", "Shift-F2".
std::optional<BiosKey> KeyByName(std::string_view name);

class ScriptedConsole final : public Console {
 public:
  // Virtual time the program may wait with nothing queued before the test
  // is stopped as hung.
  static constexpr int64_t kIdleLimitMicros = 24LL * 3600 * 1'000'000;

  explicit ScriptedConsole(VirtualClock& clock) : clock_(clock) {}

  // Queues a key by name, arriving after the given virtual delay from now.
  // A name KeyByName does not know stops the test.
  void Key(std::string_view name, int64_t delay_micros = 0);
  // Queues a key exactly as given.
  void RawKey(const BiosKey& key, int64_t delay_micros = 0);
  // Queues each CP437 character as its key. Keys typed so wait while the
  // keyboard buffer is full, as a typist waits for the program.
  void Type(std::string_view cp437, int64_t delay_micros = 0);
  // Queues each character as a key typed at once, whatever the buffer
  // holds: one typed when it is full is dropped with the beep.
  void TypeAtOnce(std::string_view cp437, int64_t delay_micros = 0);
  // Queues each character as a key of bracketed pasted text.
  void Paste(std::string_view cp437, int64_t delay_micros = 0);
  // Queues a press and a release of the buttons at (row, col).
  void Click(int row, int col, uint16_t buttons = kMouseLeft, int64_t delay_micros = 0);
  // A moment the test looks at the screen: a rest ends there, as at input,
  // though nothing arrives.
  void WakeAfter(int64_t delay_micros);
  // Something done at a moment while the program runs, as another program
  // writing a file then, or the test looking at the screen: a rest ends
  // there, as at input, and the act runs on the program's next poll.
  void Act(std::function<void()> act, int64_t delay_micros);
  // Queues a press only, or a release only (to hold a button).
  void Press(int row, int col, uint16_t buttons, int64_t delay_micros = 0);
  void Release(int row, int col, int64_t delay_micros = 0);

  void Pump(Keyboard& keyboard, Mouse& mouse) override;
  void Present(const Video& video, const Mouse& mouse) override;
  void Rest(Clock& clock, int64_t max_micros) override;

  int frames() const { return frames_; }
  // The moments (EpochMicros) the latest rests were asked to last until,
  // oldest first, whether or not input cut them short; the last kRestsKept.
  static constexpr size_t kRestsKept = 1000;
  const std::deque<int64_t>& rests_asked() const { return rests_asked_; }
  // The page shown at the last frame that changed anything.
  const PageMemory& last_frame() const { return last_frame_; }

 private:
  struct Input {
    int64_t due;  // virtual microseconds since the clock's start day midnight
    std::optional<BiosKey> key;
    std::optional<MouseEvent> mouse;
    bool at_once = false;  // pushed even into a full buffer
    bool pasted = false;
    std::function<void()> act = nullptr;
  };
  void QueueText(std::string_view cp437, int64_t delay_micros, bool at_once, bool pasted);
  int64_t Now() const;
  void Queue(Input input, int64_t delay_micros);

  VirtualClock& clock_;
  std::deque<Input> queue_;  // in order of due time
  int frames_ = 0;
  std::deque<int64_t> rests_asked_;
  uint64_t last_generation_ = ~0ULL;
  PageMemory last_frame_{};
  int64_t idle_micros_ = 0;
};

// Reading a page the way a test looks at the screen.
std::string PageText(const Video& video, int page, int row, int col, int length);
std::string PageRow(const Video& video, int page, int row);
uint8_t PageAttr(const Video& video, int page, int row, int col);
// The page as 4000 bytes of character/attribute pairs, as text-screen
// viewers read a screenshot.
std::string PageDump(const Video& video, int page);

}  // namespace qel
