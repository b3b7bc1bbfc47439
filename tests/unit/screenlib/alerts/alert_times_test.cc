// When reminders alert: the time in columns 10-14, the days the menu's
// rules make a line a reminder of, the lead of QEL_ALERT_MINUTES, and the
// hour a late alert is still given.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screenlib/alerts/alert_times.h"

namespace qel {
namespace {

// In microseconds, like the last field of LocalTime. The LL keeps the product in 64 bits:
// 3,600,000,000 does not fit a 32-bit int.
constexpr int64_t kHour = 3600LL * 1'000'000;

// Monday 21 December 2026 at the given hour and minute.
LocalTime Monday(int hour, int minute) { return {2026, 12, 21, hour * kHour + minute * 60'000'000LL}; }

// Columns count from 1: a seven-letter date and two spaces put the hour at offset 9, which is
// column 10. The result is minutes since midnight, so 23:59 is 23 * 60 + 59 = 1439.
TEST(AlertTimes, TheTimeStandsInColumns10To14) {
  struct Case {
    const char* line;
    // Midnight is a real time with the value 0, so a missing time needs a number outside 0 to
    // 1439.
    int minute;  // -1: no time
  };
  const Case cases[] = {
      {"21DEC26  10:00 Dentist", 600},  {"21DEC26  00:00 Midnight", 0},
      {"21DEC26  23:59", 1439},         {"*        07:30 Every day", 450},
      {"21DEC26  24:00 No such hour", -1}, {"21DEC26  10:60 No such minute", -1},
      {"21DEC26 10:00 One column early", -1}, {"21DEC26  10.00 Dot", -1},
      {"21DEC26  1:00 Short hour", -1},  {"21DEC26  Dentist at 10:00", -1},
      {"21DEC26  10:0", -1},            {"", -1},
  };
  for (const Case& c : cases) {
    const std::optional<int> minute = ReminderTime(c.line);
    EXPECT_EQ(minute.value_or(-1), c.minute) << c.line;
  }
}

// A value that is refused still leaves alerts on with a lead of 0, and reports a problem. The
// largest lead accepted is 1440 minutes, one whole day, and "off" counts only in small letters.
TEST(AlertTimes, TheSetting) {
  struct Case {
    const char* setting;
    bool on;
    int lead;
    bool problem;
  };
  const Case cases[] = {
      {nullptr, true, 0, false}, {"", true, 0, false},     {"0", true, 0, false},
      {"5", true, 5, false},     {"1440", true, 1440, false}, {"off", false, 0, false},
      {"1441", true, 0, true},   {"-5", true, 0, true},      {"5m", true, 0, true},
      {"OFF", true, 0, true},    {"99999", true, 0, true},
  };
  for (const Case& c : cases) {
    // Fresh for each row, so that a message from one row cannot pass for a problem in the next.
    std::string problem;
    const AlertSetting setting = AlertSettingFrom(c.setting, problem);
    const std::string shown = c.setting != nullptr ? c.setting : "(unset)";
    EXPECT_EQ(setting.on, c.on) << shown;
    EXPECT_EQ(setting.lead_minutes, c.lead) << shown;
    EXPECT_EQ(!problem.empty(), c.problem) << shown;
    if (c.problem) {
      // Searching backwards from position 0 can only match at the start, so this asks that the
      // message begin with the variable's name.
      EXPECT_EQ(problem.rfind("QEL_ALERT_MINUTES", 0), 0u) << problem;
    }
  }
}

// Which lines of a file are timed reminders of Sunday 20 to Tuesday 22
// December 2026, and when they alert with a lead of 5 minutes.
TEST(AlertTimes, TheTimedRemindersOfYesterdayTodayAndTomorrow) {
  const std::string file =
      "*        07:30 Every day\r\n"
      "MON      09:00 Staff meeting\r\n"
      "Call the bank 21DEC26\r\n"          // today's, but untimed
      "19DEC26  10:00 Two days ago\r\n"
      "20DEC26  23:30 Yesterday late\r\n"
      "21DEC26  10:00 Dentist\r\n"
      "21DEC26  Untimed\r\n"
      "21DEC25  10:00 Last year\r\n"
      "21DEC    12:00 Yearly lunch\r\n"
      "22DEC26  00:10 Tomorrow early\r\n"
      "23DEC26  10:00 Too far\r\n"
      "<*>\r\n";
  // Expected moments are built from Monday's midnight in minutes: a day is 1440, and 07:30 with
  // the lead of 5 is 450 - 5 = 445, or 07:25.
  const int64_t monday = EpochMinute(Monday(0, 0));
  const std::vector<TimedReminder> expected = {
      {monday - 1440 + 450 - 5, "2026-12-20", "*        07:30 Every day"},
      {monday - 1440 + 1410 - 5, "2026-12-20", "20DEC26  23:30 Yesterday late"},
      {monday + 450 - 5, "2026-12-21", "*        07:30 Every day"},
      {monday + 540 - 5, "2026-12-21", "MON      09:00 Staff meeting"},
      {monday + 600 - 5, "2026-12-21", "21DEC26  10:00 Dentist"},
      {monday + 720 - 5, "2026-12-21", "21DEC    12:00 Yearly lunch"},
      {monday + 1440 + 450 - 5, "2026-12-22", "*        07:30 Every day"},
      {monday + 1440 + 10 - 5, "2026-12-22", "22DEC26  00:10 Tomorrow early"},
  };
  // The order counts too: day by day, and within a day as the lines stand in the file. That is why
  // Tuesday's 07:30 comes before its 00:10. The expected lines carry no CR LF.
  EXPECT_EQ(TimedReminders(file, Monday(10, 0), 5), expected);
}

// The hour includes its first minute and excludes its last: 10:00 and 10:59 are due, 11:00 is not.
TEST(AlertTimes, DueFromItsMomentForAnHour) {
  const TimedReminder dentist = TimedReminders("21DEC26  10:00 Dentist\r\n", Monday(9, 0), 0).at(0);
  struct Case {
    LocalTime now;
    bool due;
  };
  const Case cases[] = {
      {Monday(9, 59), false},
      {{2026, 12, 21, 10 * kHour - 1}, false},  // 09:59:59.999999
      {Monday(10, 0), true},
      {Monday(10, 59), true},
      {Monday(11, 0), false},
      {{2026, 12, 22, 10 * kHour}, false},  // the next day
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsDue(dentist, EpochMinute(c.now)), c.due) << c.now.day << " " << c.now.micros_since_midnight;
  }
  // A lead past midnight: tomorrow's 00:10 alerts today at 23:40.
  const std::vector<TimedReminder> early = TimedReminders("22DEC26  00:10 Early\r\n", Monday(23, 0), 30);
  // Stops the test here if the list is empty, since early[0] below would then read past its end.
  ASSERT_EQ(early.size(), 1u);
  EXPECT_FALSE(IsDue(early[0], EpochMinute(Monday(23, 39))));
  EXPECT_TRUE(IsDue(early[0], EpochMinute(Monday(23, 40))));
}

}  // namespace
}  // namespace qel
