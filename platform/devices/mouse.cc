/*
 * Keeps the pointer state a program polls, in pixels, behind a queue of terminal reports. Push
 * adds reports at the back and Status applies one from the front, so the program meets button
 * changes in order. Every new position goes through SetPosition, which keeps it on the screen and
 * on a cell's corner.
 */
#include "platform/devices/mouse.h"

#include <algorithm>

#include "platform/devices/video.h"

namespace qel {

namespace {

constexpr int kCellPixels = 8;
constexpr int kMaxX = (kColumns - 1) * kCellPixels;
constexpr int kMaxY = (kRows - 1) * kCellPixels;

}  // namespace

int Mouse::Reset() {
  if (!installed_) return 0;
  // The buttons stay as the terminal last reported them: a reset does not
  // lift a finger off the mouse.
  if (!events_.empty()) buttons_ = events_.back().buttons;
  events_.clear();
  shown_ = false;
  SetPosition(kColumns / 2 * kCellPixels, kRows / 2 * kCellPixels);
  return 3;
}

void Mouse::Show() {
  if (installed_) shown_ = true;
}

void Mouse::Hide() { shown_ = false; }

MouseStatus Mouse::Status() {
  if (!installed_) return {};
  if (!events_.empty()) {
    Apply(events_.front());
    events_.pop_front();
  }
  return {buttons_, x_, y_};
}

MouseStatus Mouse::Current() const {
  if (!installed_) return {};
  return {buttons_, x_, y_};
}

void Mouse::SetPosition(int x, int y) {
  // Clamped first, then cut to a multiple of 8: 13 gives 8, -5 gives 0.
  x_ = std::clamp(x, 0, kMaxX) / kCellPixels * kCellPixels;
  y_ = std::clamp(y, 0, kMaxY) / kCellPixels * kCellPixels;
}

void Mouse::Push(const MouseEvent& event) {
  if (!events_.empty() && events_.back().buttons == event.buttons) {
    events_.back() = event;
    return;
  }
  // The oldest report is applied, not just discarded, so position and buttons still follow the
  // queue.
  if (events_.size() == kQueueCapacity) {
    Apply(events_.front());
    events_.pop_front();
  }
  events_.push_back(event);
}

void Mouse::Apply(const MouseEvent& event) {
  SetPosition((event.col - 1) * kCellPixels, (event.row - 1) * kCellPixels);
  buttons_ = event.buttons;
}

}  // namespace qel
