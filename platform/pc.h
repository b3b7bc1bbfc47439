#pragma once
// The virtual PC the programs run on: its services, made on one console.
// Programs poll it as they polled the DOS machine; a poll that finds no key
// and a timer read that finds the same tick present the screen and rest on
// the input until a key arrives or the next tick begins.

#include <cstdint>
#include <optional>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/serial.h"
#include "platform/speaker.h"
#include "platform/video.h"

namespace qel {

class Pc {
 public:
  Pc(Clock& clock, Console& console, Speaker& speaker, Dos& dos, Adapter adapter);
  ~Pc();
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  Clock& clock;
  Console& console;
  Speaker& speaker;
  Dos& dos;
  Video video;
  Keyboard keyboard;
  Mouse mouse;
  Serial serial;  // COM2, at its default settings until the machine sets them

  // int 16h without waiting; a second miss in the same tick presents the
  // screen and rests until the next tick or a key.
  bool TakeKey(BiosKey& key);
  // int 33h function 3, with the terminal's latest reports taken in first.
  MouseStatus MouseStatusNow();
  // TIMER: seconds since midnight at tick resolution.
  double Timer() { return timer_.Read(); }

 private:
  void RestUntilNextTick();
  // The beep of a key typed into a full buffer; one at a time.
  void BeepFull();
  TimerReader timer_;
  std::optional<int64_t> full_beep_micros_;  // since midnight, when the last began
  int64_t last_miss_tick_ = -1;
};

}  // namespace qel
