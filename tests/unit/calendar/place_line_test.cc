// ReplaceLine: the edit of one entry of the day display.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/schedule.h"
#include "calendar/schedule_file.h"
#include "tests/support/byte_printers.h"
#include "tests/support/case_names.h"
#include "tests/unit/calendar/schedule_rig.h"

namespace qel {
namespace {

using test::CrLfLines;
using schedule_test::kToday;
using schedule_test::kTwoYears;
using schedule_test::ExpectHeld;
using schedule_test::Held;
using schedule_test::MakeSchedule;
using testing_support::EscapedLines;
using Lines = std::vector<std::string>;

// Runs a table of edits through ReplaceLine and checks the result from four sides. Each case loads
// a small schedule text into a fresh Schedule, replaces the line in one slot, then compares the
// text a save would write, the change counter, the returned message and the contents of chosen
// slots. The saved text shows where a line is filed and that a yearly line is written once; the
// slots show its copy under each year held. A last test covers the counter's upper limit.
constexpr int kThreeYears = 3;


struct Case {
  const char* name;
  // With the rig's today, kTwoYears holds 2026 and 2027, and 3 adds 2025 before them.
  int span_answer;
  Lines file;
  // Year, month, day, then the slot counted from 1. A yearly entry may be picked through the copy
  // of one year, yet the edit reaches the copies in the others.
  ScheduleDate selected;
  std::string line;
  // The whole text, notes ahead of dated lines and the marker last, so an entry that turns into a
  // note moves to the front.
  Lines saved;
  // 0 for unchanged text, 1 when the entry is changed, moved or deleted, 2 when the edit sends it
  // to the notes.
  int16_t dirty;
  std::string message;
  // An empty text means the slot must be empty. Deleting slot 1 leaves "Bus" in slot 2: later
  // entries don't move up.
  std::vector<Held> held;
};

// GoogleTest finds this by argument type and prints the case with it when a test fails.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name << ": slot " << c.selected.slot << " of " << c.selected.day << "." << c.selected.month << "."
      << c.selected.year << " becomes \"" << c.line << "\", file:\n"
      << EscapedLines(CrLfLines(c.file));
}

// Five entries fill a day, so a sixth has to go to the notes. Defined ahead of kCases, whose
// initialisation copies it.
const Lines kFullDay = {"07JAN27  1", "07JAN27  2", "07JAN27  3", "07JAN27  4", "07JAN27  5"};

// Takes the first list by value, so kFullDay stays as it is for both of its uses in one case.
Lines With(Lines lines, const Lines& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

const Case kCases[] = {
    {"new date prefix moves the entry", kTwoYears, {"05JAN27  Dentist", "<*>"}, {2027, 1, 5, 1}, "07JAN27  Dentist",
     {"07JAN27  Dentist", "<*>"}, 1, "", {{2027, 1, 5, 1, ""}, {2027, 1, 7, 1, "07JAN27  Dentist"}}},
    {"new year moves the entry", kTwoYears, {"05JAN27  Dentist", "<*>"}, {2027, 1, 5, 1}, "05JAN26  Dentist",
     {"05JAN26  Dentist", "<*>"}, 1, "", {{2027, 1, 5, 1, ""}, {2026, 1, 5, 1, "05JAN26  Dentist"}}},
    {"new text stays on its day", kTwoYears, {"05JAN27  Dentist", "<*>"}, {2027, 1, 5, 1}, "05JAN27  Doctor",
     {"05JAN27  Doctor", "<*>"}, 1, "", {{2027, 1, 5, 1, "05JAN27  Doctor"}}},
    {"emptied entry is deleted", kTwoYears, {"05JAN27  Dentist", "05JAN27  Bus", "<*>"}, {2027, 1, 5, 1}, "",
     {"05JAN27  Bus", "<*>"}, 1, "", {{2027, 1, 5, 1, ""}, {2027, 1, 5, 2, "05JAN27  Bus"}}},
    {"unchanged text is no change", kTwoYears, {"05JAN27  Dentist", "05JAN27  Bus", "<*>"}, {2027, 1, 5, 2},
     "05JAN27  Bus", {"05JAN27  Dentist", "05JAN27  Bus", "<*>"}, 0, "", {{2027, 1, 5, 2, "05JAN27  Bus"}}},
    {"edited yearly entry changes in every year", kThreeYears, {"25DEC    Xmas", "<*>"}, {2027, 12, 25, 1},
     "25DEC    Christmas", {"25DEC    Christmas", "<*>"}, 1, "",
     {{2025, 12, 25, 1, "25DEC    Christmas"},
      {2026, 12, 25, 1, "25DEC    Christmas"},
      {2027, 12, 25, 1, "25DEC    Christmas"}}},
    {"emptied yearly entry leaves every year", kThreeYears, {"25DEC    Xmas", "<*>"}, {2026, 12, 25, 1}, "",
     {"<*>"}, 1, "", {{2025, 12, 25, 1, ""}, {2026, 12, 25, 1, ""}, {2027, 12, 25, 1, ""}}},
    {"yearly entry made a dated one", kThreeYears, {"25DEC    Xmas", "<*>"}, {2026, 12, 25, 1}, "25DEC27  Xmas",
     {"25DEC27  Xmas", "<*>"}, 1, "",
     {{2025, 12, 25, 1, ""}, {2026, 12, 25, 1, ""}, {2027, 12, 25, 1, "25DEC27  Xmas"}}},
    {"dated entry made a yearly one", kTwoYears, {"05JAN27  Birthday", "<*>"}, {2027, 1, 5, 1},
     "05JAN    Birthday", {"05JAN    Birthday", "<*>"}, 1, "",
     {{2026, 1, 5, 1, "05JAN    Birthday"}, {2027, 1, 5, 1, "05JAN    Birthday"}}},
    {"moved onto a full day goes to the notes", kTwoYears, With({"05JAN27  Dentist"}, With(kFullDay, {"<*>"})),
     {2027, 1, 5, 1}, "07JAN27  Dentist", With({"07JAN27  Dentist"}, With(kFullDay, {"<*>"})), 2,
     "< 07JAN27 has entries in Notes! >", {{2027, 1, 5, 1, ""}}},
    {"date taken away makes a note", kTwoYears, {"05JAN27  Dentist", "<*>"}, {2027, 1, 5, 1}, "Dentist",
     {"Dentist", "<*>"}, 2, "", {{2027, 1, 5, 1, ""}}},
};

class ReplaceCases : public testing::TestWithParam<Case> {};

TEST_P(ReplaceCases, Replaces) {
  const Case& c = GetParam();
  Schedule schedule = MakeSchedule(kToday, c.span_answer);
  // The load must be silent, or a message could come from the file instead of the edit; a missing
  // "<*>" would already cause one.
  ASSERT_EQ(ReadScheduleText(schedule, CrLfLines(c.file)), "");
  const std::string said = ReplaceLine(schedule, c.selected, c.line).message;
  EXPECT_EQ(EscapedLines(ScheduleText(schedule)), EscapedLines(CrLfLines(c.saved)));
  EXPECT_EQ(schedule.DirtyCount, c.dirty);
  EXPECT_EQ(said, c.message);
  ExpectHeld(schedule, c.held);
}

INSTANTIATE_TEST_SUITE_P(Edits, ReplaceCases, testing::ValuesIn(kCases), testing_support::CaseName());

// A counter that came back to 0 would let the program end without saving.
TEST(DirtyCount, StaysAtItsTopInsteadOfWrapping) {
  Schedule schedule = MakeSchedule();
  ReadScheduleText(schedule, CrLfLines({"05JAN27  Dentist", "<*>"}));
  // The largest int16_t value: one more count without a stop would wrap to a negative number.
  schedule.DirtyCount = 32'767;
  ReplaceLine(schedule, {2027, 1, 5, 1}, "05JAN27  Doctor");
  EXPECT_EQ(schedule.DirtyCount, 32'767);
  // An undated line placed directly, so the limit is checked on this route as well as through
  // ReplaceLine.
  PlaceLine(schedule, "A note", PlaceMode::kDayCommit);
  EXPECT_EQ(schedule.DirtyCount, 32'767);
}

}  // namespace
}  // namespace qel
