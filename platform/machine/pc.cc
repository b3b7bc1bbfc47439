#include "platform/machine/pc.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/whole_numbers.h"

namespace qel {

namespace {

// Readings have four decimals: half of their last place absorbs the error
// of adding two of them in binary.
constexpr double kHalfReadingStep = 0.00005;
// What the AT's keyboard handler sounds for a key typed when its buffer is
// full: 1760 Hz for 1/16 s.
constexpr double kFullBeepHz = 1760.0;
constexpr double kFullBeepSeconds = 1.0 / 16;
constexpr int64_t kFullBeepMicros = static_cast<int64_t>(kFullBeepSeconds * 1'000'000);
// The rests a loop spinning on the timer lets go after a key is taken (the
// reader asks for one every third read of a tick): far more reads than a
// key's work makes, far fewer than a spinning loop makes in a moment.
constexpr int kKeyWorkSpins = 16;

// The timer's reading at a tick counted on from today's midnight.
double ReadingAt(int64_t tick) {
  return tick < kTicksPerDay ? SecondsAtTick(tick) : 86400.0 + SecondsAtTick(tick - kTicksPerDay);
}

}  // namespace

Pc::Pc(Clock& clock_in, Console& console_in, Speaker& speaker_in, Dos& dos_in, Adapter adapter)
    : clock(clock_in),
      console(console_in),
      speaker(speaker_in),
      dos(dos_in),
      video(adapter),
      timer_(clock_in, [this](int64_t /*to_next_tick*/) { RestOnTimerSpin(); }) {
  // What was drawn before a tone is seen while the tone plays.
  speaker.set_before_wait([this] { console.PresentNow(video, mouse); });
  dos.set_video(&video);
  keyboard.set_on_full([this] { BeepFull(); });
}

Pc::~Pc() {
  speaker.set_before_wait(nullptr);
  dos.set_video(nullptr);
}

void Pc::PresentNow() {
  console.PresentNow(video, mouse);
  worked_since_rest_ = true;
}

void Pc::BeepFull() {
  const int64_t now = clock.Now().micros_since_midnight;
  if (full_beep_micros_ && now >= *full_beep_micros_ && now < *full_beep_micros_ + kFullBeepMicros) return;
  full_beep_micros_ = now;
  speaker.PlayBackground(kFullBeepHz, kFullBeepSeconds);
}

bool Pc::TakeKey(BiosKey& key) {
  if (!keyboard.Take(key)) {
    console.Pump(keyboard, mouse);
    if (!keyboard.Take(key)) {
      // Reports waiting are the program's to read first.
      if (mouse.HasEvents()) {
        missed_ = false;
        return false;
      }
      if (!missed_ || video.generation() != miss_generation_) {
        NoteMiss();
        return false;
      }
      Rest(RestCause::kKeyWait);
      console.Pump(keyboard, mouse);
      if (!keyboard.Take(key)) {
        NoteMiss();
        return false;
      }
    }
  }
  NoteInputTaken();
  key_work_reads_ = kKeyWorkSpins;
  return true;
}

MouseStatus Pc::MouseStatusNow() {
  if (!mouse.HasEvents()) console.Pump(keyboard, mouse);
  if (mouse.HasEvents()) NoteInputTaken();
  return mouse.Status();
}

double Pc::Timer() {
  rested_for_read_ = false;
  // Read again after a miss with nothing drawn: the loop waits for the
  // moment it gave. Without one it may be about to draw, so it reads on.
  if (missed_ && ++reads_since_miss_ >= 2 && video.generation() == miss_generation_ && ChangeDue()) {
    Rest(RestCause::kKeyWait);
    rested_for_read_ = true;
  }
  return timer_.Read();
}

void Pc::RestOnTimerSpin() {
  // This read has had its rest, or a key's work reads on.
  if (rested_for_read_) return;
  if (key_work_reads_ > 0 && !ChangeDue()) {
    --key_work_reads_;
    return;
  }
  Rest(RestCause::kTimerSpin);
}

void Pc::ExpectChange(double start, double seconds) {
  const LocalTime t = clock.Now();
  const int64_t tick = TickOfDay(t.micros_since_midnight);
  const double now = SecondsAtTick(tick);
  const double left = seconds - ElapsedSince(start, now);
  int64_t due_tick = tick;
  if (left > kHalfReadingStep) {
    due_tick += std::max<int64_t>(0, static_cast<int64_t>(FloorOf(left * kTicksPerSecond)) - 1);
    while (ReadingAt(due_tick) - now < left - kHalfReadingStep) ++due_tick;
  }
  const int64_t day_start = EpochMicros(t) - t.micros_since_midnight;
  const int64_t due = day_start + (due_tick < kTicksPerDay ? MicrosAtTick(due_tick)
                                                           : kMicrosPerDay + MicrosAtTick(due_tick - kTicksPerDay));
  const std::optional<int64_t> earlier = ChangeDue();
  change_due_ = earlier ? std::min(*earlier, due) : due;
  change_generation_ = video.generation();
}

std::optional<int64_t> Pc::ChangeDue() {
  if (change_due_ && (video.generation() != change_generation_ || *change_due_ <= EpochMicros(clock.Now()))) {
    change_due_.reset();
  }
  return change_due_;
}

void Pc::Rest(RestCause cause) {
  missed_ = false;
  // A rest is a real wait: whatever key's work ran is done.
  key_work_reads_ = 0;
  // Input that came meanwhile goes to the buffer, as the keyboard
  // interrupt would take it; a key wait then takes it at once, while a timed
  // wait goes on with the key held for later.
  console.Pump(keyboard, mouse);
  if (cause == RestCause::kKeyWait && (!keyboard.Empty() || mouse.HasEvents())) return;
  if (worked_since_rest_) {
    console.PresentNow(video, mouse);
  } else {
    console.Present(video, mouse);
  }
  worked_since_rest_ = false;
  const LocalTime now = clock.Now();
  const std::optional<int64_t> due = ChangeDue();
  console.Rest(clock, due ? *due - EpochMicros(now) : MicrosToNextTick(now.micros_since_midnight));
}

void Pc::NoteMiss() {
  missed_ = true;
  miss_generation_ = video.generation();
  reads_since_miss_ = 0;
}

void Pc::NoteInputTaken() {
  missed_ = false;
  change_due_.reset();
}

}  // namespace qel
