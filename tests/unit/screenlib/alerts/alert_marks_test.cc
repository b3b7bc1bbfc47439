// Each reminder alerts once a day, whichever program gives it: the marks
// kept in one file for the menu shell (which starts anew after every
// command), the calendar and qelcldr --alerts.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "screenlib/alerts/alert_marks.h"
#include "tests/support/temp_dir.h"

namespace qel {
namespace {

using testing_support::ReadHostFile;
using testing_support::TempDir;
using testing_support::WriteHostFile;

const TimedReminder kDentist = {0, "2026-12-21", "21DEC26  10:00 Dentist"};

TEST(AlertMarks, OnceEachWayWhicheverProgramGivesIt) {
  TempDir state;
  const std::string path = (state.path() / "qel" / "alerts").string();
  AlertMarks menu(path);
  AlertMarks calendar(path);
  EXPECT_TRUE(menu.Take(kDentist, AlertWay::kScreen));
  EXPECT_FALSE(menu.Take(kDentist, AlertWay::kScreen));
  EXPECT_FALSE(calendar.Take(kDentist, AlertWay::kScreen)) << "the menu flashed it";
  EXPECT_TRUE(calendar.Take(kDentist, AlertWay::kDesktop)) << "another way";
  EXPECT_FALSE(AlertMarks(path).Take(kDentist, AlertWay::kDesktop)) << "a menu started again";
  TimedReminder tomorrow = kDentist;
  tomorrow.day = "2026-12-22";
  EXPECT_TRUE(menu.Take(tomorrow, AlertWay::kScreen)) << "a line of every day alerts each day";
  TimedReminder moved = kDentist;
  moved.line = "21DEC26  11:00 Dentist";
  EXPECT_TRUE(menu.Take(moved, AlertWay::kScreen)) << "a reminder moved to 11:00 alerts again";
  EXPECT_EQ(ReadHostFile(path),
            "2026-12-21 S 21DEC26  10:00 Dentist\n2026-12-21 D 21DEC26  10:00 Dentist\n"
            "2026-12-22 S 21DEC26  10:00 Dentist\n2026-12-21 S 21DEC26  11:00 Dentist\n");
}

TEST(AlertMarks, DaysBeforeYesterdayAreDropped) {
  TempDir state;
  const std::string path = (state.path() / "alerts").string();
  WriteHostFile(path,
                "2026-12-18 S 18DEC26  10:00 Old\n2026-12-19 S 19DEC26  10:00 Kept\n"
                "2026-12-20 P 20DEC26  10:00 Kept\nnot a mark\n");
  EXPECT_TRUE(AlertMarks(path).Take(kDentist, AlertWay::kPrinted));
  EXPECT_EQ(ReadHostFile(path),
            "2026-12-19 S 19DEC26  10:00 Kept\n2026-12-20 P 20DEC26  10:00 Kept\n"
            "2026-12-21 P 21DEC26  10:00 Dentist\n");
}

// A program ended while appending leaves the last line without its end: it
// is ended before the next mark goes in, and still counts when whole.
TEST(AlertMarks, ALastLineCutShort) {
  struct Case {
    const char* name;
    std::string before;
    bool taken;
    std::string after;
  };
  const std::string dentist = "2026-12-21 S 21DEC26  10:00 Dentist";
  const std::string other = "2026-12-21 S 21DEC26  09:00 Other";
  for (const Case& c : {
           Case{"a whole mark", dentist, false, dentist},
           Case{"another mark", other, true, other + "\n" + dentist + "\n"},
           Case{"a cut mark", "2026-12-21 S 21DEC26  10:", true, "2026-12-21 S 21DEC26  10:\n" + dentist + "\n"},
       }) {
    SCOPED_TRACE(c.name);
    TempDir state;
    const std::string path = (state.path() / "alerts").string();
    WriteHostFile(path, c.before);
    EXPECT_EQ(AlertMarks(path).Take(kDentist, AlertWay::kScreen), c.taken);
    EXPECT_EQ(ReadHostFile(path), c.after);
  }
}

// Programs taking the same alert at once: one gives it, also when the first
// replaces the file (dropping old days) while the others wait for the lock.
TEST(AlertMarks, OneOfManyAtOnceGivesIt) {
  TempDir state;
  const std::string path = (state.path() / "alerts").string();
  WriteHostFile(path, "2026-12-01 S 01DEC26  10:00 Old\n");
  std::atomic<int> given = 0;
  std::vector<std::thread> programs;
  for (int i = 0; i < 8; ++i) {
    programs.emplace_back([&] {
      if (AlertMarks(path).Take(kDentist, AlertWay::kScreen)) ++given;
    });
  }
  for (std::thread& program : programs) program.join();
  EXPECT_EQ(given, 1);
  EXPECT_EQ(ReadHostFile(path), "2026-12-21 S 21DEC26  10:00 Dentist\n");
}

TEST(AlertMarks, WithoutAFileTheProgramKeepsItsOwn) {
  TempDir state;
  const std::filesystem::path blocked = state.path() / "blocked";
  WriteHostFile(blocked, "a file where the directory would be");
  for (const std::string& path : {std::string(), (blocked / "qel" / "alerts").string()}) {
    AlertMarks marks(path);
    EXPECT_TRUE(marks.Take(kDentist, AlertWay::kScreen)) << path;
    EXPECT_FALSE(marks.Take(kDentist, AlertWay::kScreen)) << path;
  }
}

TEST(AlertMarks, WhereTheyAreKept) {
  EXPECT_EQ(AlertMarksPath("/x/state", "/home/u"), "/x/state/qel/alerts");
  EXPECT_EQ(AlertMarksPath(nullptr, "/home/u"), "/home/u/.local/state/qel/alerts");
  EXPECT_EQ(AlertMarksPath("relative", "/home/u"), "/home/u/.local/state/qel/alerts");
  EXPECT_EQ(AlertMarksPath(nullptr, ""), "");
}

}  // namespace
}  // namespace qel
