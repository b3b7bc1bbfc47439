#pragma once
// The virtual PC the programs run on: its services, made on one console.
// Programs poll it as they polled the DOS machine. It rests (presents the
// screen and sleeps on the input) only when the program is really waiting:
// a key poll found nothing and the program polls again, or reads the clock
// twice having said when it next changes anything, with nothing drawn
// since; or a loop spins on the clock. A rest lasts until input comes or
// that moment (ExpectChange), the next tick when none was given; the timer
// then reads what it would have read had every tick been polled.

#include <cstdint>
#include <optional>

#include "platform/devices/clock.h"
#include "platform/machine/console.h"
#include "platform/dos/dos.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/mouse.h"
#include "platform/devices/serial.h"
#include "platform/sound/speaker.h"
#include "platform/devices/video.h"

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

  // int 16h without waiting. A second miss with nothing drawn since the
  // first rests (the screen presented first), then looks again.
  bool TakeKey(BiosKey& key);
  // int 33h function 3, with the terminal's latest reports taken in first.
  MouseStatus MouseStatusNow();
  // TIMER: seconds since midnight at tick resolution. The second read
  // after a key poll that missed, with nothing drawn since, rests first;
  // so does a loop that spins on the timer (see TimerReader), unless a key
  // was just taken: its work never waits for a tick.
  double Timer();

  // What was drawn goes out now: the program is about to wait on the disk,
  // neither the keyboard nor the clock, which a rest would have presented
  // (a tone's wait does the same by itself), or to work a while first. The
  // rest that follows presents at once too: what was drawn after the disk's
  // work is that work's result, as a key's answer is, no frame of an
  // animation to be spaced. A tone lasts its own time, so what comes after
  // it is spaced as before.
  void PresentNow();

  // A waiting loop's next moment: nothing it shows can change before the
  // timer has moved `seconds` past the reading `start` (counted across
  // midnight as ElapsedSince does). A rest lasts until the first tick that
  // has that behind it; the earliest moment given counts. Forgotten once it
  // has come, once anything is drawn (the moment was of what was on the
  // screen), and once a key or click is taken.
  void ExpectChange(double start, double seconds);

 private:
  // The beep of a key typed into a full buffer; one at a time.
  void BeepFull();
  enum class RestCause { kKeyWait, kTimerSpin };
  void Rest(RestCause cause);
  void RestOnTimerSpin();
  // The moment given, while it holds.
  std::optional<int64_t> ChangeDue();
  void NoteMiss();
  void NoteInputTaken();

  TimerReader timer_;
  std::optional<int64_t> full_beep_micros_;  // since midnight, when the last began
  // A key poll missed and nothing was taken or drawn since.
  bool missed_ = false;
  uint64_t miss_generation_ = 0;
  int reads_since_miss_ = 0;
  bool rested_for_read_ = false;  // the timer read under way has rested
  // Rests of a spinning timer loop let go while a key's work runs: from the
  // key taken to the next rest, a single poll on the way (one that looks
  // for a key typed meanwhile) being part of that work.
  int key_work_reads_ = 0;
  // Microseconds (counted from the epoch day, see EpochMicros) of the
  // earliest moment a waiting loop gave.
  std::optional<int64_t> change_due_;
  uint64_t change_generation_ = 0;  // the video's when it was given
  bool worked_since_rest_ = false;  // PresentNow came since the last rest
};

}  // namespace qel
