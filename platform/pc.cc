#include "platform/pc.h"

namespace qel {

Pc::Pc(Clock& clock_in, Console& console_in, Speaker& speaker_in, Dos& dos_in, Adapter adapter)
    : clock(clock_in),
      console(console_in),
      speaker(speaker_in),
      dos(dos_in),
      video(adapter),
      timer_(clock_in, [this](int64_t max_micros) {
        console.Present(video, mouse);
        console.Rest(clock, max_micros);
      }) {}

bool Pc::TakeKey(BiosKey& key) {
  if (keyboard.Take(key)) return true;
  console.Pump(keyboard, mouse);
  if (keyboard.Take(key)) return true;
  RestUntilNextTick();
  console.Pump(keyboard, mouse);
  return keyboard.Take(key);
}

MouseStatus Pc::MouseStatusNow() {
  if (!mouse.HasEvents()) console.Pump(keyboard, mouse);
  return mouse.Status();
}

void Pc::RestUntilNextTick() {
  const int64_t now = clock.Now().micros_since_midnight;
  const int64_t next = MicrosAtTick(TickOfDay(now) + 1);
  console.Present(video, mouse);
  console.Rest(clock, next > now ? next - now : 1);
}

}  // namespace qel
