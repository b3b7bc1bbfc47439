// The day list's lease: a date's lines out of the store and the undated
// list while it lives, back once when it ends or while a save writes them.

#include "calendar/day_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calendar/schedule_file.h"
#include "tests/unit/calendar/schedule_rig.h"

namespace qel {
namespace {

using schedule_test::CrLfLines;
using schedule_test::MakeSchedule;

constexpr ScheduleDate kDate = {2026, 12, 22, 1};

// Element 0 is not used: the lines are 1 to count, and what lies beyond count is left out of the
// comparison.
std::vector<std::string> Lines(const DayList& day) {
  return {day.lines.begin() + 1, day.lines.begin() + 1 + day.count};
}

// The saved file's lines in sorted order: the put-back may file a full
// day's lines in another order, never lose or double one.
std::vector<std::string> SortedFile(const Schedule& schedule) {
  // The loop relies on CR LF after each line, the last one included, so that find succeeds and
  // `at` ends exactly at the text's size.
  std::vector<std::string> lines;
  const std::string text = ScheduleText(schedule);
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Slot 1 becomes element 0. Empty slots stay in the result as empty strings, so a day with nothing
// stored equals a vector of kSlotsPerDay default strings.
std::vector<std::string> Slots(const Schedule& schedule, const ScheduleDate& at) {
  std::vector<std::string> slots;
  for (int slot = 1; slot <= kSlotsPerDay; ++slot) slots.push_back(SlotText(schedule, at.year, at.month, at.day, slot));
  return slots;
}

TEST(DayListLease, TakesTheDateOutWhileItLivesAndPutsItBackWhole) {
  struct Case {
    const char* name;
    std::vector<std::string> file;
    ScheduleDate date;
    std::vector<std::string> out;  // the list while the lease lives
    std::string told;
  };
  // A day has five slots, so the sixth line for it, such as "22DEC26  f", starts out undated and
  // still belongs in the list. The list itself takes ten, so with eleven lines the last stays in
  // the notes and the message is told. Outside the span there is nothing to take, and the lease is
  // not out.
  const Case cases[] = {
      {"store and notes, sorted",
       {"Buy stamps", "22DEC26  Zebra", "22DEC26  Lunch", "23DEC26  Next day", "<*>"},
       kDate,
       {"22DEC26  Lunch", "22DEC26  Zebra"},
       ""},
      {"a yearly line and a full day's note",
       {"22DEC26  a", "22DEC26  b", "22DEC26  c", "22DEC26  d", "22DEC26  e", "22DEC26  f", "22DEC    Yearly", "<*>"},
       kDate,
       {"22DEC    Yearly", "22DEC26  a", "22DEC26  b", "22DEC26  c", "22DEC26  d", "22DEC26  e", "22DEC26  f"},
       ""},
      {"more than the list holds",
       {"22DEC26  01", "22DEC26  02", "22DEC26  03", "22DEC26  04", "22DEC26  05", "22DEC26  06", "22DEC26  07",
        "22DEC26  08", "22DEC26  09", "22DEC26  10", "22DEC26  11", "<*>"},
       kDate,
       {"22DEC26  01", "22DEC26  02", "22DEC26  03", "22DEC26  04", "22DEC26  05", "22DEC26  06", "22DEC26  07",
        "22DEC26  08", "22DEC26  09", "22DEC26  10"},
       "< More entries in Notes! >"},
      {"outside the span: nothing out", {"22DEC24  Old", "Note", "<*>"}, {2024, 12, 22, 1}, {}, ""},
  };
  for (const Case& c : cases) {
    Schedule schedule = MakeSchedule();
    ReadScheduleText(schedule, CrLfLines(c.file));
    // This is taken before the lease exists, as the reference for what must be there after it
    // ends.
    const std::vector<std::string> before = SortedFile(schedule);
    DayList day;
    std::string told;
    {
      // The inner block ends the lease before the checks that follow it, since its destructor is
      // what puts the lines back and clears day.lease.
      const DayListLease lease(schedule, day, told, c.date);
      EXPECT_EQ(day.lease, &lease) << c.name;
      EXPECT_EQ(lease.Out(), !c.out.empty()) << c.name;
      EXPECT_EQ(Lines(day), c.out) << c.name;
      // A year outside the span has no slots to look at.
      if (InSpan(schedule, c.date.year)) {
        EXPECT_EQ(Slots(schedule, c.date), std::vector<std::string>(kSlotsPerDay)) << c.name;
      }
    }
    EXPECT_EQ(day.lease, nullptr) << c.name;
    EXPECT_EQ(SortedFile(schedule), before) << c.name;
    EXPECT_EQ(told, c.told) << c.name;
  }
}

// The lines go back for as long as the callback runs, and its return value is passed through. Once
// it has returned they are out again, with the same list as before.
TEST(DayListLease, WhileBackTheSaveSeesEveryLineAndTheListIsOutAgain) {
  Schedule schedule = MakeSchedule();
  ReadScheduleText(schedule, CrLfLines({"Note", "22DEC26  Lunch", "22DEC26  Tea", "<*>"}));
  const std::string whole = ScheduleText(schedule);
  DayList day;
  std::string told;
  DayListLease lease(schedule, day, told, kDate);
  const std::string seen = lease.WhileBack([&] {
    EXPECT_FALSE(lease.Out());
    return ScheduleText(schedule);
  });
  EXPECT_EQ(seen, whole);
  EXPECT_TRUE(lease.Out());
  EXPECT_EQ(Lines(day), (std::vector<std::string>{"22DEC26  Lunch", "22DEC26  Tea"}));
  EXPECT_EQ(Slots(schedule, kDate), std::vector<std::string>(kSlotsPerDay));

  // Moving the lease puts the 22nd back before the list stands for the 23rd. That date has no
  // lines, so the list is empty while the 22nd's slots are filled again.
  lease.MoveTo({2026, 12, 23, 1});
  EXPECT_EQ(Lines(day), std::vector<std::string>());
  EXPECT_EQ(Slots(schedule, kDate), (std::vector<std::string>{"22DEC26  Lunch", "22DEC26  Tea", "", "", ""}));
}

TEST(DayListLease, AnEditedLineIsFiledOnceWhereItsDateSays) {
  struct Case {
    const char* name;
    std::string edited;
    std::vector<std::string> out;         // the list after the edit
    std::vector<std::string> next_slots;  // 23 December's
  };
  const Case cases[] = {
      {"same day", "22DEC26  Dinner", {"22DEC26  Dinner", "22DEC26  Tea"}, {"", "", "", "", ""}},
      {"to the next day", "23DEC26  Lunch", {"22DEC26  Tea"}, {"23DEC26  Lunch", "", "", "", ""}},
      {"deleted", "", {"22DEC26  Tea"}, {"", "", "", "", ""}},
  };
  // The lease is still alive at the checks: a line given another date is in that day's slot at
  // once and gone from the list, without waiting for the put-back.
  for (const Case& c : cases) {
    Schedule schedule = MakeSchedule();
    ReadScheduleText(schedule, CrLfLines({"22DEC26  Lunch", "22DEC26  Tea", "<*>"}));
    DayList day;
    std::string told;
    DayListLease lease(schedule, day, told, kDate);
    lease.Replace(1, c.edited);
    EXPECT_EQ(Lines(day), c.out) << c.name;
    EXPECT_EQ(Slots(schedule, {2026, 12, 23, 1}), c.next_slots) << c.name;
    // Taking lines out and putting them back need not count as a change, but an edit must, or a
    // later save could pass it over.
    EXPECT_NE(schedule.DirtyCount, 0) << c.name;
  }
}

}  // namespace
}  // namespace qel
