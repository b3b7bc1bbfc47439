#include "platform/pc.h"

namespace qel {

namespace {

// What the AT's keyboard handler sounds for a key typed when its buffer is
// full: 1760 Hz for 1/16 s.
constexpr double kFullBeepHz = 1760.0;
constexpr double kFullBeepSeconds = 1.0 / 16;
constexpr int64_t kFullBeepMicros = static_cast<int64_t>(kFullBeepSeconds * 1'000'000);

}  // namespace

Pc::Pc(Clock& clock_in, Console& console_in, Speaker& speaker_in, Dos& dos_in, Adapter adapter)
    : clock(clock_in),
      console(console_in),
      speaker(speaker_in),
      dos(dos_in),
      video(adapter),
      timer_(clock_in, [this](int64_t max_micros) {
        // Input that came meanwhile goes to the buffer, as the keyboard
        // interrupt would take it, so that it wakes no rest of a timed wait.
        console.Pump(keyboard, mouse);
        console.Present(video, mouse);
        console.Rest(clock, max_micros);
      }) {
  // What was drawn before a tone is seen while the tone plays.
  speaker.set_before_wait([this] { console.Present(video, mouse); });
  dos.set_video(&video);
  keyboard.set_on_full([this] { BeepFull(); });
}

Pc::~Pc() {
  speaker.set_before_wait(nullptr);
  dos.set_video(nullptr);
}

void Pc::BeepFull() {
  const int64_t now = clock.Now().micros_since_midnight;
  if (full_beep_micros_ && now >= *full_beep_micros_ && now < *full_beep_micros_ + kFullBeepMicros) return;
  full_beep_micros_ = now;
  speaker.PlayBackground(kFullBeepHz, kFullBeepSeconds);
}

bool Pc::TakeKey(BiosKey& key) {
  if (keyboard.Take(key)) return true;
  console.Pump(keyboard, mouse);
  if (keyboard.Take(key)) return true;
  // The first miss of a tick costs nothing, so a single poll (a check for
  // type-ahead) never waits; a second miss in the same tick means the
  // program is waiting for a key, and it rests.
  const int64_t tick = TickOfDay(clock.Now().micros_since_midnight);
  if (tick != last_miss_tick_) {
    last_miss_tick_ = tick;
    return false;
  }
  RestUntilNextTick();
  console.Pump(keyboard, mouse);
  last_miss_tick_ = TickOfDay(clock.Now().micros_since_midnight);
  return keyboard.Take(key);
}

MouseStatus Pc::MouseStatusNow() {
  if (!mouse.HasEvents()) console.Pump(keyboard, mouse);
  return mouse.Status();
}

void Pc::RestUntilNextTick() {
  const int64_t wait = MicrosToNextTick(clock.Now().micros_since_midnight);
  console.Present(video, mouse);
  console.Rest(clock, wait);
}

}  // namespace qel
