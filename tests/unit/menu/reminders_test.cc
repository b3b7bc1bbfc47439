// The day's reminders under the menu: the four rules a line matches by,
// the file preferred, five at most, and the rows they are drawn on.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "menu/reminders.h"
#include "platform/machine/scripted_console.h"
#include "common/reminder_match.h"
#include "tests/support/dos_lines.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_machine.h"

namespace qel {
namespace {

using testing_support::TestMachine;
using testing_support::WriteHostFile;

// Monday 7 January 1991.
constexpr LocalTime kMonday = {1991, 1, 7, 10LL * 3600 * 1'000'000};

using test::CrLfLines;

TEST(ReminderMatch, TheFourRules) {
  struct Case {
    const char* line;
    bool shown;
  };
  // The date may stand anywhere in a line, but a star counts only in the first column. The yearly
  // form is the date without its year and then a blank: "07JAN  Birthday" matches, while "07JAN90"
  // and "07JAN9 " go on with a digit and do not.
  const Case cases[] = {
      {"*Always", true},
      {"Staff meeting MON 9:00", true},
      {"07JAN91  Dentist", true},
      {"Call back on 07JAN91", true},
      {"07JAN  Birthday", true},
      {"07JAN90  Last year", false},
      {"Meeting Mon 9:00", false},  // the weekday in capitals only
      {"07JAN9   not yearly", false},
      {"08JAN  Tomorrow", false},
      {" *not first", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsReminderOfToday(c.line, "Monday", "07JAN91"), c.shown) << c.line;
}

// A machine whose clock stands at kMonday, with the day's name and date in the menu set by hand to
// agree with it. A test puts its reminder files in C:\MENU first, then collects.
struct ReminderRig {
  ReminderRig() {
    shell.MenuPath = "C:\\MENU";
    std::filesystem::create_directory(m.drive.root() / "MENU");
    menu.TodayName = "Monday";
    menu.TodayText = "07JAN91";
  }
  void Put(const std::string& name, const std::string& bytes) const {
    WriteHostFile(m.drive.root() / "MENU" / name, bytes);
  }
  // Only the first ReminderCount entries are copied, so whatever lies beyond them is not compared.
  // The same Shell serves each call in a test, so what one call leaves there is seen by the next.
  std::vector<std::string> Collected() {
    CollectReminders(m.dos, shell, menu);
    return {shell.Reminders.begin(), shell.Reminders.begin() + shell.ReminderCount};
  }
  std::string Row(int row) const { return PageText(m.pc.video, 0, row, 1, 80); }

  TestMachine m{Adapter::kEga, kMonday};
  Shell shell;
  MenuScreen menu;
};

// "not today" takes up none of the five places, and "*six" matches too but comes sixth.
TEST(Reminders, FileOrderFirstFive) {
  ReminderRig rig;
  rig.Put("QELCLDR.SKD", CrLfLines({"*one", "not today", "MON two", "*three", "07JAN91  four", "07JAN  five", "*six",
                               "<*>"}));
  EXPECT_EQ(rig.Collected(), (std::vector<std::string>{"*one", "MON two", "*three", "07JAN91  four", "07JAN  five"}));
  // Only the last line is the end marker: a "<*>" note, which the calendar
  // writes among the notes, hides nothing after it.
  rig.Put("QELCLDR.SKD", CrLfLines({"*one", "<*>", "*after the note", "<*>"}));
  EXPECT_EQ(rig.Collected(), (std::vector<std::string>{"*one", "*after the note"}));
}

// A line typed in a Linux editor is UTF-8: shown as its CP437 characters.
TEST(Reminders, LinesTypedAsUtf8AreShownAsCp437) {
  ReminderRig rig;
  // The UTF-8 pairs for u-umlaut and e-acute become the single bytes 81 and 82 hex. CP437 has no
  // en dash, so a hyphen stands in for it. The last line's lone 81 hex is not valid UTF-8 and is
  // kept as the CP437 byte it already is.
  rig.Put("QELCLDR.SKD", CrLfLines({"*Zahnarzt M\xc3\xbcller", "07JAN91  Caf\xc3\xa9 \xe2\x80\x93 bis 12", "*M\x81ller", "<*>"}));
  EXPECT_EQ(rig.Collected(),
            (std::vector<std::string>{"*Zahnarzt M\x81ller", "07JAN91  Caf\x82 - bis 12", "*M\x81ller"}));
}

TEST(Reminders, TheMenusOwnFileIsPreferredUntilItIsMissing) {
  ReminderRig rig;
  rig.Put("QELCLDR.SKD", CrLfLines({"*calendar", "<*>"}));
  rig.Put("QELMENU.SKD", CrLfLines({"*menu", "<*>"}));
  EXPECT_EQ(rig.Collected(), (std::vector<std::string>{"*menu"}));
  // The same rig goes on through these steps, as the choice of file is carried from one collection
  // to the next.
  std::filesystem::remove(rig.m.drive.root() / "MENU" / "QELMENU.SKD");
  EXPECT_EQ(rig.Collected(), (std::vector<std::string>{"*calendar"}));
  // The calendar's file stays the one read, even when the menu's comes back.
  rig.Put("QELMENU.SKD", CrLfLines({"*menu", "<*>"}));
  EXPECT_EQ(rig.Collected(), (std::vector<std::string>{"*calendar"}));
  std::filesystem::remove(rig.m.drive.root() / "MENU" / "QELCLDR.SKD");
  std::filesystem::remove(rig.m.drive.root() / "MENU" / "QELMENU.SKD");
  // With neither file there, the reminder of the collection before must not linger.
  EXPECT_TRUE(rig.Collected().empty());
}

TEST(Reminders, DrawnBelowTheMenuCutTo78) {
  ReminderRig rig;
  // 91 characters with the star: 78 are kept, and a blank on each side fills the row of 80.
  const std::string longest = "*" + std::string(90, 'x');
  rig.Put("QELCLDR.SKD", CrLfLines({longest, "*short", "<*>"}));
  // Called for what it leaves in the Shell, which is where DrawReminders finds the lines.
  rig.Collected();
  // Ten menu lines put the first reminder on row 11.
  rig.shell.DisplayCount = 10;
  DrawReminders(rig.m.pc, ScreenState{}, rig.shell);
  EXPECT_EQ(rig.Row(11), " " + longest.substr(0, 78) + " ");
  EXPECT_EQ(rig.Row(12), " *short" + std::string(73, ' '));
  EXPECT_EQ(PageAttr(rig.m.pc.video, 0, 11, 1), 0x60) << "Footer prompts";
  // Both reminders fit on the screen, so no alarm sounds.
  EXPECT_TRUE(rig.m.sink.tones.empty());
}

TEST(Reminders, ThoseThatDoNotFitAreMarkedMoreWithTheAlarm) {
  ReminderRig rig;
  rig.Put("QELCLDR.SKD", CrLfLines({"*1", "*2", "*3", "*4", "*5", "<*>"}));
  rig.Collected();
  // With 22 menu lines only rows 23 to 25 are free, so three of the five reminders are drawn, and
  // the mark goes on the menu's last row, in columns 72 to 79.
  rig.shell.DisplayCount = 22;
  DrawReminders(rig.m.pc, ScreenState{}, rig.shell);
  EXPECT_EQ(PageText(rig.m.pc.video, 0, 23, 1, 3), " *1");
  EXPECT_EQ(PageText(rig.m.pc.video, 0, 25, 1, 3), " *3");
  EXPECT_EQ(PageText(rig.m.pc.video, 0, 22, 72, 8), " <MORE> ");
  EXPECT_EQ(PageAttr(rig.m.pc.video, 0, 22, 72), 0x4E) << "Error displays";
  EXPECT_FALSE(rig.m.sink.tones.empty()) << "the alarm";
}

}  // namespace
}  // namespace qel
