// The month display's alerts for the calendar's own schedule: flashed on
// row 25 at the time, the footer put back after, and lines the calendar
// holds now (not only those it loaded) alerting too.

#include <gtest/gtest.h>

#include <map>
#include <vector>
#include <string>

#include "calendar/calendar_run.h"
#include "calendar/month_loop.h"
#include "calendar/schedule.h"
#include "platform/machine/scripted_console.h"
#include "tests/support/calendar_rig.h"
#include "tests/support/virtual_time.h"

namespace qel {
namespace {

using test::kSecond;
constexpr char kFooter[] = "[ <F1> for Help.  Locate date and use <D>ate, <W>eek, <R>eminder, or <N>otes:  ]";

// Sunday 20 December 2026 at 09:59:57, the calendar on its month display.
struct AlertRig : testing_support::CalendarFixture<AlertRig> {
  explicit AlertRig(const std::string& schedule)
      : CalendarFixture(schedule, false, {2026, 12, 20, (10LL * 3600 - 3) * kSecond}) {
    StartCalendar(run, "3");
  }
  void LookAt(double seconds) {
    script.Act([this, seconds] { seen[seconds] = PageRow(pc.video, 0, 25); }, static_cast<int64_t>(seconds * kSecond));
  }
  // One key after the given seconds, through one pass of the month loop.
  void PassWithKeyAt(double seconds, const std::string& key = "Right") {
    script.Key(key, static_cast<int64_t>(seconds * kSecond));
    MonthLoopPass(run);
  }

  std::map<double, std::string> seen;
};

TEST(MonthAlerts, FlashedOnRow25AtTheTimeThenTheFooterIsBack) {
  AlertRig rig("20DEC26  10:00 Dentist\r\n20DEC26  Untimed\r\n<*>\r\n");
  for (const double at : {2.5, 3.5, 9.0}) rig.LookAt(at);
  rig.PassWithKeyAt(10);
  EXPECT_EQ(rig.seen[2.5], kFooter);
  EXPECT_EQ(rig.seen[3.5], std::string(28, ' ') + " 20DEC26  10:00 Dentist " + std::string(28, ' '));
  EXPECT_EQ(rig.seen[9.0], kFooter);
}

TEST(MonthAlerts, ALineTheCalendarHoldsNowAlerts) {
  AlertRig rig("<*>\r\n");
  rig.PassWithKeyAt(1);
  PlaceLine(rig.run.schedule, "20DEC26  10:01 Added here", PlaceMode::kLoad);
  rig.LookAt(60 + 3.5);
  rig.PassWithKeyAt(2);  // a key: the store may have changed
  rig.PassWithKeyAt(70);
  EXPECT_NE(rig.seen[63.5].find("20DEC26  10:01 Added here"), std::string::npos) << rig.seen[63.5];
}

// Finding the timed reminders reads the whole store, 50,000 lines at most:
// the month display the start drew goes out before that, not after.
TEST(MonthAlerts, TheMonthDisplayGoesOutBeforeTheRemindersAreFound) {
  AlertRig rig("20DEC26  10:00 Dentist\r\n<*>\r\n");
  std::vector<bool> found;  // at each frame with the footer: the reminders found by then
  rig.console.on_present = [&](const Video& video) {
    if (PageRow(video, video.shown_page(), 25) == kFooter) found.push_back(!rig.run.month_alerts.schedule_touched);
  };
  rig.PassWithKeyAt(1);
  ASSERT_FALSE(found.empty());
  EXPECT_FALSE(found.front());
  EXPECT_FALSE(rig.run.month_alerts.alerts.timed.empty());
}

}  // namespace
}  // namespace qel
