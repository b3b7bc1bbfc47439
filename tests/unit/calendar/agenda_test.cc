// The day's agenda: the lines the menu's reminder rules match, all of them
// in file order and in UTF-8, from AgendaOfDay and from `qelcldr --agenda`
// as a process; its messages when the date or the file is wrong.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "calendar/agenda.h"
#include "tests/support/byte_printers.h"
#include "tests/support/case_names.h"
#include "tests/support/qelcldr_rig.h"

namespace qel {
namespace {

using icalendar_test::Fixture;
using icalendar_test::InDir;
using icalendar_test::QelcldrRig;
using icalendar_test::Outcome;
using testing_support::Escaped;
using testing_support::EscapedLines;
using Lines = std::vector<std::string>;

struct Case {
  const char* name;
  const char* fixture;
  int16_t year;
  int16_t month;
  int16_t day;
  Lines shown;  // UTF-8
};

std::string IsoDate(const Case& c) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", c.year, c.month, c.day);
  return text;
}

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name << ", " << IsoDate(c) << ", " << c.fixture << ":\n" << EscapedLines(Fixture(c.fixture));
}

std::string Printed(const Lines& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// agenda_rules.skd holds a line for each rule and lines that look close.
const Case kCases[] = {
    {"a Monday: star, MON, the date anywhere, yearly; Mon in lower case not", "agenda_rules.skd", 2026, 12, 21,
     {"*Always: water the plants", "Staff meeting MON 9:00", "Pay back Anna by 21DEC26", "21DEC26  10:00 Dentist",
      "21DEC    Birthday of Müller"}},
    {"the next day, a Tuesday", "agenda_rules.skd", 2026, 12, 22,
     {"*Always: water the plants", "22DEC26  Errand TUE: £20 to the caretaker"}},
    {"the same day a year later: yearly only", "agenda_rules.skd", 2027, 12, 21,
     {"*Always: water the plants", "21DEC    Birthday of Müller", "22DEC26  Errand TUE: £20 to the caretaker"}},
    {"the same day a year before, a Sunday", "agenda_rules.skd", 2025, 12, 21,
     {"*Always: water the plants", "21DEC    Birthday of Müller", "21DEC25  Last year's dentist"}},
    {"29 February of a leap year", "agenda_rules.skd", 2028, 2, 29,
     {"*Always: water the plants", "22DEC26  Errand TUE: £20 to the caretaker", "29FEB    Leap day ══"}},
    {"a Sunday with nothing but the star line", "agenda_rules.skd", 2026, 12, 20, {"*Always: water the plants"}},
    {"eight matches, all printed", "agenda_many.skd", 2027, 1, 5,
     {"*Keys for the caretaker", "05JAN27  08:15 Back to work", "05JAN27  09:00 Team meeting",
      "05JAN27  10:30 Call the bank", "05JAN27  12:00 Lunch with Chris", "05JAN27  14:00 Dentist",
      "05JAN    Birthday of Grandma", "TUE Piano lesson"}},
    {"a marker note before the dated lines, as the calendar saves it", "agenda_marker_note.skd", 2026, 12, 21,
     {"21DEC26  10:00 Dentist"}},
};

class AgendaCases : public testing::TestWithParam<Case> {};

TEST_P(AgendaCases, AgendaOfDay) {
  const Case& c = GetParam();
  EXPECT_EQ(AgendaOfDay(Fixture(c.fixture), c.day, c.month, c.year), c.shown);
}

TEST_P(AgendaCases, AgendaOption) {
  const Case& c = GetParam();
  QelcldrRig rig;
  rig.Put("QELCLDR.SKD", Fixture(c.fixture));
  const Outcome run = rig.Qelcldr({"--agenda", IsoDate(c)});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(EscapedLines(run.out), EscapedLines(Printed(c.shown)));
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Days, AgendaCases, testing::ValuesIn(kCases), testing_support::CaseName());

TEST(AgendaOption, TodayFromTheClockByDefault) {
  QelcldrRig rig;
  rig.Put("QELCLDR.SKD", Fixture("agenda_rules.skd"));
  const Outcome run = rig.Qelcldr({"--agenda"}, "2026-12-22T23:59:00");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "*Always: water the plants\n22DEC26  Errand TUE: £20 to the caretaker\n");
  EXPECT_EQ(run.err, "");
}

TEST(AgendaOption, RefusesAMissingFileAndBadDates) {
  struct Failure {
    const char* name;
    bool file;  // QELCLDR.SKD present
    Lines args;
    const char* err;  // DIR: the current directory of the run
  };
  const Failure failures[] = {
      {"no QELCLDR.SKD", false, {"--agenda", "2026-12-21"},
       "qelcldr: DIR/QELCLDR.SKD: No such file or directory\n"},
      {"no QELCLDR.SKD, today", false, {"--agenda"}, "qelcldr: DIR/QELCLDR.SKD: No such file or directory\n"},
      {"month 13", true, {"--agenda", "2026-13-01"}, "qelcldr: not a date of the form YYYY-MM-DD: 2026-13-01\n"},
      {"30 February", true, {"--agenda", "2026-02-30"}, "qelcldr: not a date of the form YYYY-MM-DD: 2026-02-30\n"},
      {"29 February of a common year", true, {"--agenda", "2027-02-29"},
       "qelcldr: not a date of the form YYYY-MM-DD: 2027-02-29\n"},
      {"day 0", true, {"--agenda", "2026-12-00"}, "qelcldr: not a date of the form YYYY-MM-DD: 2026-12-00\n"},
      {"no dashes", true, {"--agenda", "20261221"}, "qelcldr: not a date of the form YYYY-MM-DD: 20261221\n"},
      {"day first", true, {"--agenda", "21.12.2026"}, "qelcldr: not a date of the form YYYY-MM-DD: 21.12.2026\n"},
      {"text after the date", true, {"--agenda", "2026-12-21x"},
       "qelcldr: not a date of the form YYYY-MM-DD: 2026-12-21x\n"},
      {"a word", true, {"--agenda", "today"}, "qelcldr: not a date of the form YYYY-MM-DD: today\n"},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.name);
    QelcldrRig rig;
    if (f.file) rig.Put("QELCLDR.SKD", Fixture("agenda_rules.skd"));
    const Outcome run = rig.Qelcldr(f.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Escaped(run.out), "");
    EXPECT_EQ(run.err, InDir(f.err, std::filesystem::canonical(rig.Dir()).string()));
  }
}

}  // namespace
}  // namespace qel
