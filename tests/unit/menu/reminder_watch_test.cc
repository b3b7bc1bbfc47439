// The menu's reminders kept current while it waits, and the alerts at the
// timed reminders' times: what the screen shows at each moment, in virtual
// time.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/menu_rig.h"
#include "tests/support/temp_dir.h"

namespace qel::test {
namespace {

constexpr int64_t kHour = 3600 * kSecond;
constexpr uint8_t kErrorDisplays = 0x4E;

// Monday 21 December 2026 at the given time.
LocalTime Monday(int hour, int minute, int second) {
  return {2026, 12, 21, hour * kHour + minute * 60 * kSecond + second * kSecond};
}

// " text " centred on an 80-column row as FlashMessage shows it.
std::string Flashed(const std::string& text) {
  const int column = static_cast<int>((80 - text.size()) / 2);
  std::string row(80, ' ');
  row.replace(static_cast<size_t>(column - 1), text.size() + 2, " " + text + " ");
  return row;
}

// The menu shell on the ten-line menu from `start`, the reminder file
// given; row 25 (or another row) looked at the given seconds after start.
struct WatchRig : MenuRig {
  WatchRig(const LocalTime& start, const std::vector<std::string>& schedule) {
    m.clock.Set(start);
    PutMenu({});
    Put("QELCLDR.SKD", CrLfLines(schedule));
  }
  // Looks at `row` `seconds` after the start.
  void LookAt(double seconds, int row = 25) {
    m.console.Act([this, seconds, row] { seen[{seconds, row}] = PageRow(m.pc.video, 0, row); },
                  static_cast<int64_t>(seconds * kSecond));
  }
  void RunUntil(double seconds) {
    Keys({"Esc"}, seconds);
    Run();
  }
  // Row (25 unless said) at a moment.
  std::string At(double seconds, int row = 25) { return seen[{seconds, row}]; }
  std::map<std::pair<double, int>, std::string> seen;
};

const std::vector<std::string> kMonday = {
    "21DEC26  10:00 Dentist", "21DEC26  Untimed", "22DEC26  10:00 Tomorrow's", "<*>",
};

TEST(MenuAlerts, FlashedOnRow25AtTheTimeOnceThenTheRowIsBack) {
  WatchRig rig(Monday(9, 59, 57), kMonday);
  for (const double at : {2.5, 3.5, 4.2, 9.0, 70.0}) rig.LookAt(at);
  rig.RunUntil(80);
  const std::string before = rig.At(2.5);  // the start's banner
  EXPECT_EQ(before.find("Dentist"), std::string::npos) << "not before 10:00";
  EXPECT_EQ(rig.At(3.5), Flashed("21DEC26  10:00 Dentist"));
  EXPECT_EQ(rig.At(4.2), Flashed("21DEC26  10:00 Dentist")) << "still flashing";
  EXPECT_EQ(rig.At(9.0), before) << "the row as it was";
  EXPECT_EQ(rig.At(70.0), before) << "once only; untimed and tomorrow's lines never";
}

TEST(MenuAlerts, TheLeadOfTheSetting) {
  WatchRig rig(Monday(9, 54, 57), kMonday);
  rig.run.reminder_watch.alerts.setting.lead_minutes = 5;
  for (const double at : {2.5, 3.5}) rig.LookAt(at);
  rig.RunUntil(10);
  EXPECT_EQ(rig.At(2.5).find("Dentist"), std::string::npos);
  EXPECT_EQ(rig.At(3.5), Flashed("21DEC26  10:00 Dentist")) << "at 09:55";
}

TEST(MenuAlerts, OffGivesNone) {
  WatchRig rig(Monday(9, 59, 57), kMonday);
  rig.run.reminder_watch.alerts.setting.on = false;
  rig.LookAt(3.5);
  rig.RunUntil(10);
  EXPECT_EQ(rig.At(3.5).find("Dentist"), std::string::npos);
}

// What the reminder covered on row 25 is drawn again: a 20-line menu has
// its fifth reminder there.
TEST(MenuAlerts, TheReminderUnderTheAlertComesBack) {
  WatchRig rig(Monday(9, 59, 57), {"*one", "*two", "*three", "*four", "21DEC26  10:00 Dentist", "<*>"});
  std::vector<std::string> lines = TenLineMenu();
  lines.insert(lines.begin() + 3, 10, "|" + std::string(78, ' ') + "|");
  rig.Put("QELMENU.DAT", DisplayFile(lines));
  rig.LookAt(3.5);
  rig.LookAt(9.0);
  uint8_t attribute = 0;
  rig.m.console.Act([&] { attribute = PageAttr(rig.m.pc.video, 0, 25, 2); }, 9 * kSecond);
  rig.RunUntil(10);
  EXPECT_EQ(rig.At(3.5), Flashed("21DEC26  10:00 Dentist"));
  EXPECT_EQ(rig.At(9.0), " 21DEC26  10:00 Dentist" + std::string(57, ' '));
  EXPECT_EQ(attribute, 0x60) << "in Footer prompts again";

}

TEST(MenuAlerts, FlashedInErrorDisplaysWithTheAlarm) {
  WatchRig rig(Monday(9, 59, 57), kMonday);
  uint8_t attribute = 0;
  size_t tones_before = 0;
  rig.m.console.Act([&] { tones_before = rig.m.sink.tones.size(); }, 2 * kSecond);
  rig.m.console.Act([&] { attribute = PageAttr(rig.m.pc.video, 0, 25, 30); }, 3500'000);
  rig.RunUntil(10);
  EXPECT_EQ(attribute, kErrorDisplays);
  EXPECT_GT(rig.m.sink.tones.size(), tones_before) << "the alarm";
}

// Away from the menu screen at the time (a help window open): the alert
// comes when the menu is back, if within the hour.
TEST(MenuAlerts, LateWhenTheMenuComesBackWithinTheHour) {
  struct Case {
    double back;  // seconds after 09:59:57 that the help window closes
    bool flashed;
  };
  for (const Case& c : {Case{600, true}, Case{3500, true}, Case{3610, false}}) {
    SCOPED_TRACE(c.back);
    WatchRig rig(Monday(9, 59, 57), kMonday);
    rig.Keys({"F1", "x"}, 1, c.back - 1);
    rig.LookAt(c.back + 1.5);
    rig.RunUntil(c.back + 10);
    EXPECT_EQ(rig.At(c.back + 1.5) == Flashed("21DEC26  10:00 Dentist"), c.flashed) << rig.At(c.back + 1.5);
  }
}

// The blanked screen is no menu to flash on: the alert comes with Space.
TEST(MenuAlerts, WhileBlankedTheAlertWaitsForTheScreen) {
  WatchRig rig(Monday(9, 59, 40), kMonday);
  rig.run.blanker.IdleLimit = 10;
  bool flashed_blanked = true;
  rig.m.console.Act([&] {
    flashed_blanked = PageRow(rig.m.pc.video, rig.m.pc.video.shown_page(), 25).find("Dentist") != std::string::npos ||
                      PageRow(rig.m.pc.video, 0, 25).find("Dentist") != std::string::npos;
  }, 21 * kSecond);
  rig.Keys({"Space"}, 50);
  rig.LookAt(51.5);
  rig.RunUntil(60);
  EXPECT_FALSE(flashed_blanked);
  EXPECT_EQ(rig.At(51.5), Flashed("21DEC26  10:00 Dentist"));
}

// The menu shell starts anew after every command: an alert one run gave is
// not given by the next.
TEST(MenuAlerts, OnceADayAcrossRunsOfTheShell) {
  testing_support::TempDir state;
  const std::string marks = (state.path() / "alerts").string();
  for (const bool first : {true, false}) {
    WatchRig rig(first ? Monday(9, 59, 57) : Monday(10, 5, 0), kMonday);
    rig.run.reminder_watch.alerts.marks = AlertMarks(marks);
    rig.LookAt(first ? 3.5 : 1.5);
    rig.RunUntil(10);
    EXPECT_EQ(rig.At(first ? 3.5 : 1.5) == Flashed("21DEC26  10:00 Dentist"), first);
  }
}

TEST(MenuAlerts, ANotifyProgramThatCannotStartIsSaidOnce) {
  WatchRig rig(Monday(9, 59, 57), {"21DEC26  10:00 Dentist", "21DEC26  10:01 Rent", "<*>"});
  rig.run.reminder_watch.alerts.notify = "qel-no-such-notifier";
  for (const double at : {3.5, 6.2, 64.5}) rig.LookAt(at);
  rig.RunUntil(70);
  EXPECT_EQ(rig.At(3.5), Flashed("< QEL_NOTIFY qel-no-such-notifier: No such file or directory >"));
  EXPECT_EQ(rig.At(6.2), Flashed("21DEC26  10:00 Dentist"));
  EXPECT_EQ(rig.At(64.5), Flashed("21DEC26  10:01 Rent")) << "the failure is not said again";
}

TEST(MenuReminders, AfterMidnightTheNewDaysReminders) {
  WatchRig rig(Monday(23, 59, 58), {"21DEC26  Monday's", "*every day", "22DEC26  Tuesday's", "<*>"});
  rig.LookAt(1, 11);
  rig.LookAt(1, 12);
  rig.LookAt(3, 2);
  rig.LookAt(3, 11);
  rig.LookAt(3, 12);
  rig.RunUntil(5);
  EXPECT_EQ(rig.At(1, 11).substr(0, 18), " 21DEC26  Monday's");
  EXPECT_EQ(rig.At(1, 12).substr(0, 12), " *every day ");
  EXPECT_EQ(rig.At(3, 2).substr(4, 16), "Tuesday  22DEC26");
  EXPECT_EQ(rig.At(3, 11).substr(0, 12), " *every day ");
  EXPECT_EQ(rig.At(3, 12).substr(0, 19), " 22DEC26  Tuesday's");
  EXPECT_EQ(PageRow(rig.m.pc.video, 0, 13), std::string(80, ' ')) << "no row of the old day is left";
}

TEST(MenuReminders, ALineAnotherProgramAddsShowsWithinTwoSeconds) {
  WatchRig rig(Monday(10, 30, 0), {"*one", "<*>"});
  rig.m.console.Act([&] { rig.Put("QELCLDR.SKD", CrLfLines({"*one", "21DEC26  Added", "<*>"})); }, 5 * kSecond);
  rig.LookAt(4.5, 12);
  rig.LookAt(7, 12);
  rig.RunUntil(8);
  EXPECT_EQ(rig.At(4.5, 12), std::string(80, ' '));
  EXPECT_EQ(rig.At(7, 12).substr(0, 15), " 21DEC26  Added");
}

TEST(MenuReminders, ATimedLineAddedAlertsToo) {
  WatchRig rig(Monday(9, 59, 0), {"<*>"});
  rig.m.console.Act([&] { rig.Put("QELCLDR.SKD", CrLfLines({"21DEC26  10:00 Added", "<*>"})); }, 30 * kSecond);
  rig.LookAt(60.5);
  rig.RunUntil(65);
  EXPECT_EQ(rig.At(60.5), Flashed("21DEC26  10:00 Added"));
}

}  // namespace
}  // namespace qel::test
