#pragma once
// A schedule set up as the calendar sets it up at start, and schedule files
// written as lists of lines.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/schedule.h"
#include "calendar/schedule_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/dos_lines.h"

namespace qel::schedule_test {

struct Today {
  int16_t year;
  int16_t month;
  int16_t day;
};

inline constexpr Today kToday = {2026, 12, 20};
inline constexpr int kTwoYears = 2;  // in December: this year and next

// The span answer is read against today's month, as at start-up.
inline Schedule MakeSchedule(Today today = kToday, int span_answer = kTwoYears) {
  Schedule schedule;
  schedule.CurrentMonth = today.month;
  SetSpan(schedule, span_answer);
  CreateStore(schedule, today.year, today.month, today.day);
  return schedule;
}

// A text a slot of the store must hold.
struct Held {
  int year;
  int month;
  int day;
  int slot;
  std::string text;
};

inline void ExpectHeld(const Schedule& schedule, const std::vector<Held>& held) {
  for (const Held& h : held) {
    EXPECT_EQ(SlotText(schedule, h.year, h.month, h.day, h.slot), h.text)
        << h.day << "." << h.month << "." << h.year << " slot " << h.slot;
  }
}

using test::CrLfLines;

inline std::string Fixture(std::string_view name) {
  return testing_support::ReadHostFile(std::string(QEL_FIXTURES) + "/" + std::string(name));
}

// A load and a save, as the calendar does them; `said` is what the load
// had to say.
inline std::string LoadAndSave(Schedule& schedule, std::string bytes, std::string& said) {
  said = ReadScheduleText(schedule, std::move(bytes));
  return ScheduleText(schedule);
}
inline std::string LoadAndSave(Schedule& schedule, std::string bytes) {
  std::string said;
  return LoadAndSave(schedule, std::move(bytes), said);
}

}  // namespace qel::schedule_test
