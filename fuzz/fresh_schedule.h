#pragma once
// The schedule a fuzz input starts from: its first byte chooses the span
// answer, today's month and today's year (2025-2029).

#include <cstdint>

#include "calendar/schedule.h"

namespace qel::fuzz {

// As at start-up: the span answer read against today's month.
inline Schedule FreshSchedule(uint8_t choice) {
  Schedule schedule;
  schedule.CurrentMonth = static_cast<int16_t>(1 + (choice / 5) % 12);
  SetSpan(schedule, 1 + choice % 5);
  CreateStore(schedule, static_cast<int16_t>(2025 + choice / 60), schedule.CurrentMonth, 15);
  return schedule;
}

}  // namespace qel::fuzz
