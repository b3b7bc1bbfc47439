#pragma once
// The mouse driver of int 33h, functions 0-4, in pixels, 8 to a cell.
// Terminal reports arrive as events; each status call (function 3) applies
// at most one waiting event, so a press and its release that came in one
// read are still seen as a button down and then up, as a polling driver
// would have seen them.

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
};

struct MouseStatus {
  uint16_t buttons = 0;  // BX
  int x = 0;             // CX, pixels
  int y = 0;             // DX, pixels
};

class Mouse {
 public:
  // Whether a pointing device is there at all (the terminal reports mice).
  void set_installed(bool installed) { installed_ = installed; }
  bool installed() const { return installed_; }

  // Function 0: reset and status. Returns the button count, 0 when none.
  int Reset();
  void Show();  // function 1
  void Hide();  // function 2
  MouseStatus Status();  // function 3
  void SetPosition(int x, int y);  // function 4

  bool pointer_shown() const { return shown_; }
  int pointer_row() const { return y_ / 8 + 1; }
  int pointer_col() const { return x_ / 8 + 1; }

  void Push(const MouseEvent& event) { events_.push_back(event); }
  bool HasEvents() const { return !events_.empty(); }

 private:
  bool installed_ = false;
  bool shown_ = false;
  int x_ = 0;
  int y_ = 0;
  uint16_t buttons_ = 0;
  std::deque<MouseEvent> events_;
};

}  // namespace qel
