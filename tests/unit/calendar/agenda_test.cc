// The agenda: the lines the menu's reminder rules match for each day, a
// day's own dated lines in the day display's order before the others, in
// UTF-8 (lines typed as UTF-8 read as such); one day as its lines, a range
// or --days under a heading a day, --tsv for scripts; from AgendaOfDays and
// from `qelcldr --agenda` as a process, with its messages and exit codes.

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

std::string Printed(const Lines& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// The menu's rules on one day: agenda_rules.skd holds a line for each and
// lines that look close.
struct DayCase {
  const char* name;
  const char* fixture;
  int16_t year;
  int16_t month;
  int16_t day;
  Lines shown;  // UTF-8
};

void PrintTo(const DayCase& c, std::ostream* os) {
  *os << c.name << ", " << c.fixture << ":\n" << EscapedLines(Fixture(c.fixture));
}

const DayCase kDays[] = {
    {"a Monday: yearly and dated first, then star, MON, the date anywhere; Mon in lower case not",
     "agenda_rules.skd", 2026, 12, 21,
     {"21DEC    Birthday of Müller", "21DEC26  10:00 Dentist", "*Always: water the plants", "Staff meeting MON 9:00",
      "Pay back Anna by 21DEC26"}},
    {"the next day, a Tuesday", "agenda_rules.skd", 2026, 12, 22,
     {"22DEC26  Errand TUE: £20 to the caretaker", "*Always: water the plants"}},
    {"the same day a year later: yearly only", "agenda_rules.skd", 2027, 12, 21,
     {"21DEC    Birthday of Müller", "*Always: water the plants", "22DEC26  Errand TUE: £20 to the caretaker"}},
    {"29 February of a leap year", "agenda_rules.skd", 2028, 2, 29,
     {"29FEB    Leap day ══", "*Always: water the plants", "22DEC26  Errand TUE: £20 to the caretaker"}},
    {"a Sunday with nothing but the star line", "agenda_rules.skd", 2026, 12, 20, {"*Always: water the plants"}},
    {"eight matches, all printed, the day's sorted by time", "agenda_many.skd", 2027, 1, 5,
     {"05JAN    Birthday of Grandma", "05JAN27  08:15 Back to work", "05JAN27  09:00 Team meeting",
      "05JAN27  10:30 Call the bank", "05JAN27  12:00 Lunch with Chris", "05JAN27  14:00 Dentist",
      "*Keys for the caretaker", "TUE Piano lesson"}},
    {"typed in an editor: times out of order, UTF-8", "agenda_typed.skd", 2026, 12, 30,
     {"30DEC26  10:00 Meeting", "30DEC26  16:00 Coffee with Jo", "*Daily: check the mailbox"}},
    {"a UTF-8 line with an en dash and a note naming the date", "agenda_typed.skd", 2027, 1, 2,
     {"02JAN27  09:00 Zahnarzt Müller", "*Daily: check the mailbox", "Zahnarzt Müller: bring the card on 02JAN27"}},
};

class AgendaDays : public testing::TestWithParam<DayCase> {};

TEST_P(AgendaDays, AgendaOfOneDay) {
  const DayCase& c = GetParam();
  EXPECT_EQ(AgendaText(AgendaOfDays(Fixture(c.fixture), c.year, c.month, c.day, 1), AgendaForm::kLines),
            Printed(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Rules, AgendaDays, testing::ValuesIn(kDays), testing_support::CaseName());

struct OptionCase {
  const char* name;
  Lines args;  // after --agenda
  Lines out;
};

void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

// agenda_typed.skd; today is Wednesday 30 December 2026.
const OptionCase kOptions[] = {
    {"today by default", {}, {"30DEC26  10:00 Meeting", "30DEC26  16:00 Coffee with Jo", "*Daily: check the mailbox"}},
    {"a range over the year's end, a heading a day", {"2026-12-30", "2027-01-02"},
     {"2026-12-30 Wednesday", "30DEC26  10:00 Meeting", "30DEC26  16:00 Coffee with Jo", "*Daily: check the mailbox",
      "2026-12-31 Thursday", "31DEC    Last day of the year", "31DEC26  23:00-01:00 New Year's Eve party",
      "*Daily: check the mailbox", "2027-01-01 Friday", "01JAN27  Neujahr - frei", "*Daily: check the mailbox",
      "2027-01-02 Saturday", "02JAN27  09:00 Zahnarzt Müller", "*Daily: check the mailbox",
      "Zahnarzt Müller: bring the card on 02JAN27"}},
    {"a range over a month's end", {"2027-01-31", "2027-02-01"},
     {"2027-01-31 Sunday", "31JAN27  Rent", "*Daily: check the mailbox", "2027-02-01 Monday", "01FEB27  08:00 Gym",
      "01FEB27  10:00 Physio", "*Daily: check the mailbox"}},
    {"a range of one day is that day", {"2027-01-01", "2027-01-01"},
     {"01JAN27  Neujahr - frei", "*Daily: check the mailbox"}},
    {"two days from today", {"--days", "2"},
     {"2026-12-30 Wednesday", "30DEC26  10:00 Meeting", "30DEC26  16:00 Coffee with Jo", "*Daily: check the mailbox",
      "2026-12-31 Thursday", "31DEC    Last day of the year", "31DEC26  23:00-01:00 New Year's Eve party",
      "*Daily: check the mailbox"}},
    {"tab-separated, times apart, the date prefix off", {"2026-12-31", "--days", "2", "--tsv"},
     {"2026-12-31\t\tLast day of the year", "2026-12-31\t23:00-01:00\tNew Year's Eve party",
      "2026-12-31\t\t*Daily: check the mailbox", "2027-01-01\t\tNeujahr - frei", "2027-01-01\t\t*Daily: check the mailbox"}},
};

class AgendaOptions : public testing::TestWithParam<OptionCase> {};

TEST_P(AgendaOptions, PrintsTheDays) {
  const OptionCase& c = GetParam();
  QelcldrRig rig;
  rig.Put("QELCLDR.SKD", Fixture("agenda_typed.skd"));
  Lines args = {"--agenda"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const Outcome run = rig.Qelcldr(args, "2026-12-30T08:00:00");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(EscapedLines(run.out), EscapedLines(Printed(c.out)));
  EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Forms, AgendaOptions, testing::ValuesIn(kOptions), testing_support::CaseName());

TEST(AgendaOption, RefusesAMissingFileAndBadArguments) {
  struct Failure {
    const char* name;
    bool file;  // QELCLDR.SKD present
    Lines args;
    int status;
    const char* err;  // its first line; DIR: the current directory of the run
  };
  const Failure failures[] = {
      {"no QELCLDR.SKD", false, {"--agenda", "2026-12-21"}, 1, "qelcldr: DIR/QELCLDR.SKD: No such file or directory"},
      {"no QELCLDR.SKD, today", false, {"--agenda"}, 1, "qelcldr: DIR/QELCLDR.SKD: No such file or directory"},
      {"no QELCLDR.SKD, a week", false, {"--agenda", "--days", "7"}, 1,
       "qelcldr: DIR/QELCLDR.SKD: No such file or directory"},
      {"month 13", true, {"--agenda", "2026-13-01"}, 2, "qelcldr: not a date of the form YYYY-MM-DD: 2026-13-01"},
      {"30 February", true, {"--agenda", "2026-02-30"}, 2, "qelcldr: not a date of the form YYYY-MM-DD: 2026-02-30"},
      {"29 February of a common year", true, {"--agenda", "2027-02-29"}, 2,
       "qelcldr: not a date of the form YYYY-MM-DD: 2027-02-29"},
      {"day 0", true, {"--agenda", "2026-12-00"}, 2, "qelcldr: not a date of the form YYYY-MM-DD: 2026-12-00"},
      {"no dashes", true, {"--agenda", "20261221"}, 2, "qelcldr: not a date of the form YYYY-MM-DD: 20261221"},
      {"day first", true, {"--agenda", "21.12.2026"}, 2, "qelcldr: not a date of the form YYYY-MM-DD: 21.12.2026"},
      {"text after the date", true, {"--agenda", "2026-12-21x"}, 2,
       "qelcldr: not a date of the form YYYY-MM-DD: 2026-12-21x"},
      {"a word", true, {"--agenda", "today"}, 2, "qelcldr: not a date of the form YYYY-MM-DD: today"},
      {"the end before the start", true, {"--agenda", "2027-01-02", "2026-12-30"}, 2,
       "qelcldr: the agenda's last day comes before its first: 2027-01-02 2026-12-30"},
      {"no days", true, {"--agenda", "--days", "0"}, 2, "qelcldr: not a number of days from 1 to 3660: 0"},
      {"days that are no number", true, {"--agenda", "--days", "seven"}, 2,
       "qelcldr: not a number of days from 1 to 3660: seven"},
      {"more than ten years", true, {"--agenda", "2026-01-01", "2036-12-31"}, 2,
       "qelcldr: an agenda covers at most ten years"},
      {"a range and --days", true, {"--agenda", "2026-12-30", "2027-01-02", "--days", "2"}, 2, "usage: qelcldr [2|3|4]"},
      {"--days without a number", true, {"--agenda", "--days"}, 2, "usage: qelcldr [2|3|4]"},
      {"three dates", true, {"--agenda", "2026-12-30", "2026-12-31", "2027-01-01"}, 2, "usage: qelcldr [2|3|4]"},
      {"an unknown option", true, {"--agenda", "--csv"}, 2, "usage: qelcldr [2|3|4]"},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.name);
    QelcldrRig rig;
    if (f.file) rig.Put("QELCLDR.SKD", Fixture("agenda_typed.skd"));
    const Outcome run = rig.Qelcldr(f.args);
    EXPECT_EQ(run.status, f.status);
    EXPECT_EQ(Escaped(run.out), "");
    const std::string expected = InDir(f.err, std::filesystem::canonical(rig.Dir()).string());
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')).substr(0, expected.size()), expected);
  }
}

}  // namespace
}  // namespace qel
