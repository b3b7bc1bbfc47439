#pragma once
// The mouse driver of int 33h, functions 0-4, in pixels, 8 to a cell.
// Terminal reports arrive as events; each status call (function 3) applies
// at most one waiting event, so a press and its release that came in one
// read are still seen as a button down and then up, as a polling driver
// would have seen them.

#include <cstddef>
#include <cstdint>
#include <deque>

namespace qel {

inline constexpr uint16_t kMouseLeft = 1;
inline constexpr uint16_t kMouseRight = 2;
inline constexpr uint16_t kMouseMiddle = 4;

struct MouseEvent {
  int row = 1;  // 1-based cell, clamped to the screen
  int col = 1;
  uint16_t buttons = 0;  // buttons down after the event

  bool operator==(const MouseEvent&) const = default;
};

struct MouseStatus {
  uint16_t buttons = 0;  // BX
  int x = 0;             // CX, pixels
  int y = 0;             // DX, pixels

  bool operator==(const MouseStatus&) const = default;
};

class Mouse {
 public:
  // Waiting events kept; the oldest give way to a flood of reports.
  static constexpr size_t kQueueCapacity = 256;

  // Whether a pointing device is there at all (the terminal reports mice).
  void set_installed(bool installed) { installed_ = installed; }
  bool installed() const { return installed_; }

  // Function 0: reset and status. Returns the button count (3: terminals
  // report the middle button), 0 when none. The pointer is hidden and
  // centred, waiting events are dropped.
  int Reset();
  void Show();  // function 1
  void Hide();  // function 2
  // Function 3: applies at most one waiting event, then tells the state.
  MouseStatus Status();
  // Function 3 as the events applied so far left it, applying none: what a
  // report already waiting says belongs to the next Status.
  MouseStatus Current() const;
  // Function 4: clamped to the screen, on a cell's corner as in text mode.
  void SetPosition(int x, int y);

  bool pointer_shown() const { return shown_; }
  int pointer_row() const { return y_ / 8 + 1; }
  int pointer_col() const { return x_ / 8 + 1; }

  // A report that only moves the pointer with the same buttons down joins
  // the waiting report before it: no press or release is lost that way.
  void Push(const MouseEvent& event);
  bool HasEvents() const { return !events_.empty(); }

 private:
  void Apply(const MouseEvent& event);

  bool installed_ = false;
  bool shown_ = false;
  int x_ = 0;
  int y_ = 0;
  uint16_t buttons_ = 0;
  std::deque<MouseEvent> events_;  // at most kQueueCapacity
};

}  // namespace qel
