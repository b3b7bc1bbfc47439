/*
 * Checks the clocks that the rest of the program reads time from. A VirtualClock starts at a given
 * local time and moves only when Advance or Sleep is called, carrying into day, month and year at
 * midnight. ClockFromSetting parses a text into the start of such a clock, or hands back the
 * system clock when the text is missing or unreadable. The system clock can only be checked for
 * plausible ranges.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/devices/clock.h"
#include "tests/support/virtual_time.h"

namespace qel {

// Found by gtest through the type's namespace.
std::ostream& operator<<(std::ostream& out, const LocalTime& t) {
  return out << DateString(t) << " +" << t.micros_since_midnight << "us";
}

namespace {

using test::kSecond;
constexpr int64_t kHour = 3600 * kSecond;

struct AdvanceCase {
  const char* name;
  LocalTime start;
  int64_t micros;
  LocalTime expected;
};

std::ostream& operator<<(std::ostream& out, const AdvanceCase& c) { return out << c.name; }

// The time of day stays below kMicrosPerDay, so 23 hours plus one gives 0 on the next day. One
// call may cross many days: 366 days from 29 February 2024 pass 28 February 2025 after 365 and end
// on 1 March. Century years are leap only when divisible by 400, hence 1900 against 2000. A
// negative step leaves the clock unchanged.
TEST(VirtualClock, AdvanceRollsTheDateOverAtMidnight) {
  const AdvanceCase cases[] = {
      {"within the day", {2024, 5, 6, 10 * kHour}, 90 * kSecond, {2024, 5, 6, 10 * kHour + 90 * kSecond}},
      {"to midnight exactly", {2024, 5, 6, kMicrosPerDay - 1}, 1, {2024, 5, 7, 0}},
      {"end of a 31-day month", {2023, 1, 31, kMicrosPerDay - kSecond / 2}, kSecond, {2023, 2, 1, kSecond / 2}},
      {"end of a 30-day month", {2023, 4, 30, 23 * kHour}, kHour, {2023, 5, 1, 0}},
      {"end of the year", {2023, 12, 31, kMicrosPerDay - kSecond}, 2 * kSecond, {2024, 1, 1, kSecond}},
      {"leap day", {2024, 2, 28, 23 * kHour}, kHour, {2024, 2, 29, 0}},
      {"no leap day", {2023, 2, 28, 23 * kHour}, kHour, {2023, 3, 1, 0}},
      {"no leap day in 1900", {1900, 2, 28, 23 * kHour}, kHour, {1900, 3, 1, 0}},
      {"leap day in 2000", {2000, 2, 28, 23 * kHour}, kHour, {2000, 2, 29, 0}},
      {"after the leap day", {2024, 2, 29, 12 * kHour}, 12 * kHour, {2024, 3, 1, 0}},
      {"a year and a day at once", {2024, 2, 29, 0}, 366 * kMicrosPerDay, {2025, 3, 1, 0}},
      {"nothing", {2024, 2, 29, 5}, 0, {2024, 2, 29, 5}},
      {"never backwards", {2024, 2, 29, 5}, -kHour, {2024, 2, 29, 5}},
  };
  for (const AdvanceCase& c : cases) {
    SCOPED_TRACE(c);
    VirtualClock clock(c.start);
    clock.Advance(c.micros);
    EXPECT_EQ(clock.Now(), c.expected);
  }
}

TEST(VirtualClock, SleepLetsTheTimePass) {
  VirtualClock clock({2024, 12, 31, kMicrosPerDay - kSecond});
  clock.Sleep(3 * kSecond);
  // The extra parentheses keep the macro from taking the commas inside the braces as separators
  // between its arguments.
  EXPECT_EQ(clock.Now(), (LocalTime{2025, 1, 1, 2 * kSecond}));
}

struct SettingCase {
  const char* setting;
  bool is_virtual;
  LocalTime start;  // when virtual
};

std::ostream& operator<<(std::ostream& out, const SettingCase& c) {
  // Streaming a null char pointer is undefined, so an unset value is spelled out.
  return out << "QEL_CLOCK=" << (c.setting != nullptr ? c.setting : "(unset)");
}

// A setting it cannot read is told, for the program to show; unset or
// empty is no problem.
TEST(ClockFromSetting, TellsASettingItCannotRead) {
  for (const char* setting : {"garbage", "2024-13-01T00:00:00", "2024-01-01 00:00:00"}) {
    std::string problem;
    ClockFromSetting(setting, &problem);
    // The message has to quote the rejected text itself, after the prefix that names the setting.
    EXPECT_NE(problem.find(setting), std::string::npos) << setting;
    EXPECT_TRUE(problem.starts_with("QEL_CLOCK: ")) << problem;
  }
  // The cast gives the list one element type; a bare nullptr beside string literals would not let
  // it be deduced.
  for (const char* setting : {static_cast<const char*>(nullptr), "", "2024-02-29T23:59:58"}) {
    std::string problem;
    ClockFromSetting(setting, &problem);
    EXPECT_EQ(problem, "");
  }
}

// The form is strict: fixed digit counts, a T between date and time, nothing after the end, and a
// day that exists in that month and year. A fraction has one to six digits, read as decimal
// places, so .5 is 500'000 microseconds and .000001 is 1. A sign is refused even where it keeps
// the width, as in +024.
TEST(ClockFromSetting, ReadsTheStartOrFallsBackToTheSystemClock) {
  const SettingCase cases[] = {
      {"2024-02-29T23:59:58", true, {2024, 2, 29, 86'398 * kSecond}},
      {"1992-07-04T03:04:05.5", true, {1992, 7, 4, (3 * 3600 + 4 * 60 + 5) * kSecond + 500'000}},
      {"1992-07-04T00:00:00.000001", true, {1992, 7, 4, 1}},
      {"1992-07-04T00:00:00.123456", true, {1992, 7, 4, 123'456}},
      {nullptr, false, {}},
      {"", false, {}},
      {"garbage", false, {}},
      {"2023-02-29T00:00:00", false, {}},
      {"2024-04-31T00:00:00", false, {}},
      {"2024-13-01T00:00:00", false, {}},
      {"2024-00-10T00:00:00", false, {}},
      {"2024-01-00T00:00:00", false, {}},
      {"2024-01-01T24:00:00", false, {}},
      {"2024-01-01T00:60:00", false, {}},
      {"2024-01-01T00:00:60", false, {}},
      {"2024-01-01 00:00:00", false, {}},
      {"2024-1-01T00:00:00", false, {}},
      {"24-01-01T00:00:00", false, {}},
      {"2024-01-01T00:00", false, {}},
      {"2024-01-01T00:00:00.", false, {}},
      {"2024-01-01T00:00:00.1234567", false, {}},
      {"2024-01-01T00:00:00Z", false, {}},
      {"2024-01-01T00:00:00 ", false, {}},
      {"+024-01-01T00:00:00", false, {}},
  };
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(c);
    const std::unique_ptr<Clock> clock = ClockFromSetting(c.setting);
    // Even an unreadable setting yields a usable clock, so callers get no null from these inputs.
    ASSERT_NE(clock, nullptr);
    ASSERT_EQ(clock->IsVirtual(), c.is_virtual);
    if (c.is_virtual) {
      EXPECT_EQ(clock->Now(), c.start);
    }
  }
}

TEST(SystemClock, ReadsALocalTimeOfToday) {
  SystemClock clock;
  // One reading is taken and then examined, so its fields belong to the same moment.
  const LocalTime t = clock.Now();
  EXPECT_GE(t.year, 2000);
  EXPECT_GE(t.month, 1);
  EXPECT_LE(t.month, 12);
  EXPECT_GE(t.day, 1);
  EXPECT_LE(t.day, 31);
  EXPECT_GE(t.micros_since_midnight, 0);
  EXPECT_LT(t.micros_since_midnight, kMicrosPerDay);
}

}  // namespace
}  // namespace qel
