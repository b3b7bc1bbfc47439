#pragma once
// Where the rests a program asked of the scripted console end, as moments
// of the timer.

#include <cmath>
#include <cstdint>

#include "platform/devices/clock.h"

namespace qel::testing_support {

// The tick a moment (EpochMicros) falls in, counted from its midnight.
inline int64_t TickAt(int64_t epoch_micros) { return TickOfDay(epoch_micros % kMicrosPerDay); }

// Whether the moment is the start of the tick at which the timer's whole
// second changes: the clock's next second.
inline bool StartsASecond(int64_t epoch_micros) {
  const int64_t micros = epoch_micros % kMicrosPerDay;
  const int64_t tick = TickOfDay(micros);
  if (MicrosAtTick(tick) != micros) return false;
  if (tick == 0) return true;
  return std::floor(SecondsAtTick(tick)) != std::floor(SecondsAtTick(tick - 1));
}

}  // namespace qel::testing_support
