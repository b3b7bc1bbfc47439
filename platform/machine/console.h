#pragma once
// What the virtual PC's screen and input are made on: the real terminal or a
// scripted console for tests.

#include <cstdint>

#include "platform/devices/clock.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/devices/video.h"

namespace qel {

class Console {
 public:
  virtual ~Console() = default;
  // Moves input that is waiting into the keyboard buffer and the mouse
  // queue, without blocking.
  virtual void Pump(Keyboard& keyboard, Mouse& mouse) = 0;
  // Shows the shown page (and the pointer, when shown) if anything changed.
  virtual void Present(const Video& video, const Mouse& mouse) = 0;
  // As Present, before a wait that holds the program up without a rest (a
  // tone it waits for, a file it reads): what was drawn goes out now, never
  // held back as a frame of an animation may be.
  virtual void PresentNow(const Video& video, const Mouse& mouse) { Present(video, mouse); }
  // Rests until input is waiting or max_micros have passed on the clock.
  virtual void Rest(Clock& clock, int64_t max_micros) = 0;
};

}  // namespace qel
