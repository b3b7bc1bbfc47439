// iCalendar files as other programs write them, imported with
// `qelcldr --import-ics`: each event's line as the calendar files it, what
// does not fit kept aside after the notes and counted on standard error,
// an existing QELCLDR.SKD merged with nothing of it lost.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/byte_printers.h"
#include "tests/support/case_names.h"
#include "tests/support/qelcldr_rig.h"

namespace qel {
namespace {

using icalendar_test::Crlf;
using icalendar_test::Fixture;
using icalendar_test::InDir;
using icalendar_test::ImportReport;
using icalendar_test::QelcldrRig;
using icalendar_test::Outcome;
using testing_support::Escaped;
using testing_support::EscapedLines;
using Lines = std::vector<std::string>;

struct Case {
  const char* name;
  const char* schedule;  // the QELCLDR.SKD there before, or none
  const char* ics;
  Lines saved;  // CP437
  int imported;
  int kept_aside;
  int already_held = 0;  // lines the schedule had before the import
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name << ", " << c.ics << (c.schedule != nullptr ? std::string(" into ") + c.schedule : "") << ":\n"
      << EscapedLines(Fixture(c.ics));
}

// Today is kClock, the zone Europe/Berlin; the import keeps 2025 to 2028.
const Case kCases[] = {
    {"Outlook: a zone of its own in winter and summer, weekly, three days", nullptr, "icalendar_outlook.ics",
     {"Weekly from 04JAN27: 14:30 Team standup", "15JAN27  15:00 Call with the Boston office", "10MAR27  Ski trip, Alps",
      "07JUL27  15:00 Summer call", "<*>"},
     3, 1},
    {"Outlook: yearly by month and day of the month", nullptr, "icalendar_outlook_yearly.ics",
     {"14FEB    Anna's birthday", "<*>"}, 1, 0},
    {"Google: UTC past midnight, zoned, yearly from 1980, monthly, 2030, a long folded summary", nullptr,
     "icalendar_google.ics",
     {"Monthly from 05JAN27: Pay the rent", "01JUN30  Conference in Oslo", "01JUN    Chris's birthday",
      "21JAN27  00:30 Webinar on tax returns", "01FEB27  19:30 Dinner with Anna, Caf\x82 M\x81ller; table 4",
      "02MAR27  08:00 Flight to Berlin: check in online 24 hours before, one bag of 2", "<*>"},
     4, 2},
    {"to-dos and a day made full, merged into a file", "icalendar_merge_base.skd", "icalendar_tasks.ics",
     {"Call the plumber about the boiler", "Buy stamps", "Return the library books, all three",
      "05JAN27  16:00 Piano lesson", "25DEC    Christmas Day", "05JAN27  08:15 Back to work",
      "05JAN27  09:00 Team meeting", "05JAN27  10:30 Call the bank", "05JAN27  12:00 Lunch with Chris",
      "05JAN27  14:00 Dentist", "<*>"},
     3, 1, 2},
    {"a line break in a summary", nullptr, "icalendar_line_break.ics",
     {"Buy stamps", "05JAN27  Dentist bring the card", "<*>"}, 2, 0},
    {"our export moved and renamed in Thunderbird, which keeps our line", nullptr,
     "icalendar_edited_elsewhere.ics", {"06JAN27  09:15 Back to work, a day later", "<*>"}, 1, 0},
    {"a cancelled event beside the one that replaces it", nullptr, "icalendar_cancelled.ics",
     {"14JAN27  18:00 Parents' evening, new date", "<*>"}, 1, 0},
};

class ForeignImport : public testing::TestWithParam<Case> {};

TEST_P(ForeignImport, FilesWhatFitsAndKeepsTheRestAside) {
  const Case& c = GetParam();
  QelcldrRig rig;
  if (c.schedule != nullptr) rig.Put("QELCLDR.SKD", Fixture(c.schedule));
  const Outcome run = rig.Qelcldr({"--import-ics", std::string(QEL_FIXTURES) + "/" + c.ics});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, ImportReport(c.imported, c.kept_aside, c.already_held));
  EXPECT_EQ(EscapedLines(rig.Get("QELCLDR.SKD")), EscapedLines(Crlf(c.saved)));
}

INSTANTIATE_TEST_SUITE_P(Programs, ForeignImport, testing::ValuesIn(kCases), testing_support::CaseName());

// Importing the phone's calendar again, as one does to bring it up to
// date, adds nothing that the first import brought. Each file goes into a
// directory without a schedule, where no day of it is full.
TEST(ImportIcsOption, ASecondImportAddsNothing) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.ics);
    QelcldrRig rig;
    const std::vector<std::string> import = {"--import-ics", std::string(QEL_FIXTURES) + "/" + c.ics};
    rig.Qelcldr(import);
    const std::string once = rig.Get("QELCLDR.SKD");
    EXPECT_EQ(rig.Qelcldr(import).status, 0);
    EXPECT_EQ(EscapedLines(rig.Get("QELCLDR.SKD")), EscapedLines(once));
  }
}

TEST(ImportAndExportOptions, FailuresLeaveTheScheduleAsItWas) {
  struct Failure {
    const char* name;
    const char* schedule;  // fixture, or none
    Lines args;
    const char* err;  // DIR: the current directory of the run
  };
  const Failure failures[] = {
      {"import of a missing file", "icalendar_merge_base.skd", {"--import-ics", "nothere.ics"},
       "qelcldr: nothere.ics: No such file or directory\n"},
      {"import of the schedule itself", "icalendar_merge_base.skd", {"--import-ics", "QELCLDR.SKD"},
       "qelcldr: QELCLDR.SKD holds no iCalendar data\n"},
      {"export without QELCLDR.SKD", nullptr, {"--export-ics", "out.ics"},
       "qelcldr: DIR/QELCLDR.SKD: No such file or directory\n"},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.name);
    QelcldrRig rig;
    if (f.schedule != nullptr) rig.Put("QELCLDR.SKD", Fixture(f.schedule));
    const Outcome run = rig.Qelcldr(f.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Escaped(run.out), "");
    EXPECT_EQ(run.err, InDir(f.err, std::filesystem::canonical(rig.Dir()).string()));
    if (f.schedule != nullptr) {
      EXPECT_EQ(EscapedLines(rig.Get("QELCLDR.SKD")), EscapedLines(Fixture(f.schedule)));
    } else {
      EXPECT_FALSE(rig.Has("QELCLDR.SKD"));
    }
    EXPECT_FALSE(rig.Has("out.ics"));
  }
}

}  // namespace
}  // namespace qel
