// iCalendar files as other programs write them, imported with
// `qelcldr --import-ics`: each event's lines as the calendar files them
// (repeating ones expanded, those over several days on each day), what
// does not fit kept among the notes, an existing QELCLDR.SKD merged with
// nothing of it lost, and the counts on standard error.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/byte_printers.h"
#include "tests/support/case_names.h"
#include "tests/support/qelcldr_rig.h"

namespace qel {
namespace {

using test::CrLfLines;
using icalendar_test::Fixture;
using icalendar_test::InDir;
using icalendar_test::Messages;
using icalendar_test::QelcldrRig;
using icalendar_test::Outcome;
using testing_support::Escaped;
using testing_support::EscapedLines;
using Lines = std::vector<std::string>;

// Runs the real qelcldr program on iCalendar fixtures and compares exit status, both output
// streams and the saved QELCLDR.SKD. A Case row names the fixture, the schedule there beforehand
// and what must come out. The rows drive two tests: ForeignImport checks one import of each, and
// ASecondImportAddsNothing imports the rows without a schedule twice. The remaining tests take
// standard input, refused input and a huge file. Each run gets a QelcldrRig of its own, so no
// schedule passes from one run to the next.
struct Case {
  const char* name;
  const char* schedule;  // the QELCLDR.SKD there before, or none
  // Name of the fixture to import, looked up under QEL_FIXTURES. Two rows may share one:
  // icalendar_choir.ics is imported both into nothing and into a schedule.
  const char* ics;
  // In the order of the saved file: notes and lines kept aside first, then yearly lines such as
  // 25DEC, then dated lines by day, and "<*>" at the end. A dated line among the notes is
  // therefore one that found no room on its day or lies outside the years kept.
  Lines saved;           // CP437; empty: the file `golden` holds it
  // The counts must agree with `saved`. In the choir merge the seven dates split into 5 added, 1
  // already there and 1 kept aside, because 02FEB27 already has its five entries.
  Lines err;             // each line after "qelcldr: "
  // Used for results too long to list here, such as 110 lines. When it is set, `saved` is not
  // looked at, and those rows leave it empty.
  const char* golden = nullptr;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Case. It prints the calendar's own text with a failure, so the input can be read beside the
// lines that differ.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name << ", " << c.ics << (c.schedule != nullptr ? std::string(" into ") + c.schedule : "") << ":\n"
      << EscapedLines(Fixture(c.ics));
}

// Today is kClock, the zone Europe/Berlin; the import fills 2025 to 2028.
const Case kCases[] = {
    {"our own lines holding a Ctrl-Z, which would end the file, made anew from the items", nullptr,
     "icalendar_kept_line_ctrl_z.ics", {"Call the bank", "25DEC    18:00 Carols", "<*>"},
     {"2 events read: 2 lines added, 0 already there"}},
    {"Thunderbird: every 2 weeks until March, an EXDATE, an RDATE, an override elsewhere, end and place",
     nullptr, "icalendar_choir.ics",
     {"05JAN27  17:00-19:00 Choir @ St. Mary's", "19JAN27  17:00-19:00 Choir @ St. Mary's",
      "02FEB27  17:00-19:00 Choir @ St. Mary's", "02MAR27  18:00-20:00 Choir @ Church hall",
      "11MAR27  17:00-19:00 Choir @ St. Mary's", "16MAR27  17:00-19:00 Choir @ St. Mary's",
      "30MAR27  17:00-19:00 Choir @ St. Mary's", "<*>"},
     {"2 events read: 7 lines added, 0 already there"}},
    {"the same into a schedule that has one of its lines and a full day", "icalendar_choir_base.skd",
     "icalendar_choir.ics",
     {"Choir: bring the new folder", "02FEB27  17:00-19:00 Choir @ St. Mary's",
      "05JAN27  17:00-19:00 Choir @ St. Mary's", "19JAN27  17:00-19:00 Choir @ St. Mary's",
      "02FEB27  08:00 Dentist", "02FEB27  10:00 Post office", "02FEB27  12:00 Lunch with Chris",
      "02FEB27  14:00 Call the bank", "02FEB27  16:00 Piano lesson", "02MAR27  18:00-20:00 Choir @ Church hall",
      "11MAR27  17:00-19:00 Choir @ St. Mary's", "16MAR27  17:00-19:00 Choir @ St. Mary's",
      "30MAR27  17:00-19:00 Choir @ St. Mary's", "<*>"},
     {"2 events read: 5 lines added, 1 already there, 1 kept aside (outside the years kept or on a full day)"}},
    {"Google: COUNT monthly by the first Monday (summer time in April), weekly by three days, "
     "every 3 days, yearly twice",
     nullptr, "icalendar_counted.ics",
     {"04JAN27  19:00-21:00 Book club", "11JAN27  08:30 Physio", "13JAN27  08:30 Physio", "15JAN27  08:30 Physio",
      "18JAN27  08:30 Physio", "20JAN27  08:30 Physio", "22JAN27  08:30 Physio", "01FEB27  19:00-21:00 Book club",
      "01FEB27  Water the plants", "04FEB27  Water the plants", "07FEB27  Water the plants",
      "10FEB27  Water the plants", "01MAR27  19:00-21:00 Book club", "05APR27  20:00-22:00 Book club",
      "03MAY27  20:00-22:00 Book club", "20JUN27  Garden party", "20JUN28  Garden party", "<*>"},
     {"4 events read: 17 lines added, 0 already there"}},
    {"Apple: five days all day, overnight, three days timed, across the end of the years filled", nullptr,
     "icalendar_multiday.ics",
     {"08FEB27  Ski holiday", "09FEB27  Ski holiday", "10FEB27  Ski holiday", "11FEB27  Ski holiday",
      "12FEB27  Ski holiday", "13SEP27  09:00 Book fair @ Messe Frankfurt", "14SEP27  Book fair @ Messe Frankfurt",
      "15SEP27  Book fair @ Messe Frankfurt", "31DEC27  22:00-02:00 New Year party @ Anna's",
      "30DEC28  Trip to Vienna", "31DEC28  Trip to Vienna", "<*>"},
     {"4 events read: 11 lines added, 0 already there"}},
    {"two VCALENDARs, each its own zone of one name, and a VJOURNAL", nullptr, "icalendar_two_calendars.ics",
     {"10MAR27  10:30-11:30 Call with Pune", "10MAR27  19:00-20:00 Call with Sao Paulo", "<*>"},
     {"2 events read: 2 lines added, 0 already there", "left out: 1 VJOURNAL not understood",
      "1 character given a near form, 0 made \"?\" (CP437 has neither)"}},
    {"bare VEVENTs: UTC, an unknown TZID, the same event twice", nullptr, "icalendar_bare_events.ics",
     {"20APR27  11:00-11:30 Dentist @ Dr. Weber", "21APR27  10:00 Rover briefing", "22APR27  Yoga", "<*>"},
     {"4 events read: 3 lines added, 1 already there",
      "time zone \"Mars/Olympus_Mons\" unknown: its times taken as local time"}},
    {"an en dash, a euro sign, Polish letters, an emoji and CP437's own", nullptr, "icalendar_characters.ics",
     {"12MAY27  Workshop - part 2", "13MAY27  19:00-22:00 Concert, tickets 25 EUR @ L\xa2" "dz",
      "14MAY27  Party ? at Caf\x82 M\x81ller", "<*>"},
     {"3 events read: 3 lines added, 0 already there", "4 characters given a near form, 1 made \"?\" (CP437 has neither)"}},
    {"RSCALE of the Hebrew calendar, every 30 minutes: notes only", nullptr, "icalendar_unexpanded.ics",
     {"Every year by the HEBREW calendar in month 6 on day 14 from 23MAR27: Purim",
      "Every 30 minutes at hour 9, 10, 11, 12, 13, 14, 15, 16 from 05JAN27: 09:00-09:", "<*>"},
     {"2 events read: 2 lines added, 0 already there",
      "1 rule of another calendar than the Gregorian (RSCALE) not worked out: a note names each",
      "1 rule repeats more often than daily, not made into dates: a note names each"}},
    {"an override the sync wrote, with the line it stands for", nullptr, "icalendar_kept_override.ics",
     {"05JAN27  17:00 Choir", "12JAN27  18:00 Choir later ", "19JAN27  17:00 Choir", "<*>"},
     {"2 events read: 3 lines added, 0 already there"}},
    {"rules that never fire, count a billion from 1901, fire seven times a day, or began in 1601", nullptr,
     "icalendar_bounds.ics",
     {"Every day in FEB on day 30 from 01JAN00: 09:00 Never", "Every day from 01JAN01, 1000000000 times: Every day for ever",
      "25DEC    Christmas", "05JAN27  08:00 Drink water", "05JAN27  09:00 Drink water", "05JAN27  10:00 Drink water",
      "05JAN27  11:00 Drink water", "05JAN27  12:00 Drink water", "06JAN27  08:00 Drink water",
      "06JAN27  09:00 Drink water", "06JAN27  10:00 Drink water", "06JAN27  11:00 Drink water",
      "06JAN27  12:00 Drink water", "<*>"},
     {"4 events read: 13 lines added, 0 already there", "left out: 4 occurrences past five a day",
      "1 repeating event goes on after 2028: a note names each rule",
      "1 repeating event has more dates than an import counts (20,000 a rule): a note names each rule"}},
    {"every 2 weeks without end: its dates to 2028 and a note naming the rule", nullptr, "icalendar_open_ended.ics",
     {},
     {"1 event read: 53 lines added, 0 already there", "1 repeating event goes on after 2028: a note names each rule"},
     "icalendar_open_ended_imported.skd"},
    {"Outlook: a zone of its own in winter and summer, weekly without end, three days", nullptr,
     "icalendar_outlook.ics", {},
     {"4 events read: 110 lines added, 0 already there", "1 repeating event goes on after 2028: a note names each rule"},
     "icalendar_outlook_imported.skd"},
    {"Outlook: yearly by month and day of the month", nullptr, "icalendar_outlook_yearly.ics",
     {"14FEB    Anna's birthday", "<*>"}, {"1 event read: 1 line added, 0 already there"}},
    {"Google: UTC past midnight, zoned, yearly from 1980, monthly, 2030, a long folded summary", nullptr,
     "icalendar_google.ics", {},
     {"6 events read: 29 lines added, 0 already there, 1 kept aside (outside the years kept or on a full day)",
      "1 repeating event goes on after 2028: a note names each rule"},
     "icalendar_google_imported.skd"},
    {"to-dos and a day made full, merged into a file", "icalendar_merge_base.skd", "icalendar_tasks.ics",
     {"Call the plumber about the boiler", "Buy stamps", "Return the library books, all three",
      "05JAN27  16:00-17:00 Piano lesson", "25DEC    Christmas Day", "05JAN27  08:15 Back to work",
      "05JAN27  09:00 Team meeting", "05JAN27  10:30 Call the bank", "05JAN27  12:00 Lunch with Chris",
      "05JAN27  14:00-15:00 Dentist", "<*>"},
     {"6 events read: 3 lines added, 2 already there, 1 kept aside (outside the years kept or on a full day)"}},
    {"a line break in a summary", nullptr, "icalendar_line_break.ics", {"Buy stamps", "05JAN27  Dentist bring the card", "<*>"},
     {"2 events read: 2 lines added, 0 already there"}},
    {"our export moved and renamed in Thunderbird, which keeps our line", nullptr, "icalendar_edited_elsewhere.ics",
     {"06JAN27  09:15 Back to work, a day later", "<*>"}, {"1 event read: 1 line added, 0 already there"}},
    {"a cancelled event beside the one that replaces it", nullptr, "icalendar_cancelled.ics",
     {"14JAN27  18:00-19:00 Parents' evening, new date", "<*>"},
     {"2 events read: 1 line added, 0 already there", "left out: 1 cancelled"}},
};

// Carries no state of its own; it only ties the rows of kCases to the TEST_P below.
class ForeignImport : public testing::TestWithParam<Case> {};

// One run for each row. The expectations do not stop the test, so a wrong count and a wrong file
// are both reported from the same run.
TEST_P(ForeignImport, FilesTheLinesAndCountsThem) {
  const Case& c = GetParam();
  QelcldrRig rig;
  // Without a schedule in the row no QELCLDR.SKD exists before the run, and the import has to
  // create it.
  if (c.schedule != nullptr) rig.Put("QELCLDR.SKD", Fixture(c.schedule));
  // The fixture is read where it lies and not copied into the rig. Its path starts as a
  // std::string because two string literals cannot be joined with +.
  const Outcome run = rig.Qelcldr({"--import-ics", std::string(QEL_FIXTURES) + "/" + c.ics});
  // Status 0 holds even for rows where something was left out, noted only or given a near form,
  // such as the unknown zone Mars/Olympus_Mons. Those are messages, not failures.
  EXPECT_EQ(run.status, 0);
  // The counts and remarks belong on standard error, so a single byte on standard output fails the
  // row.
  EXPECT_EQ(run.out, "");
  // The whole text is compared, so an additional remark, a lost one or a different order fails as
  // well. In the bounds row the 13 lines are two notes, Christmas and ten of the fourteen Drink
  // water times; the other four are reported as past five a day.
  EXPECT_EQ(run.err, Messages(c.err));
  // A golden fixture is taken as it stands, while the lines of `saved` first have to be joined
  // into the text of a schedule file.
  const std::string expected = c.golden != nullptr ? Fixture(c.golden) : CrLfLines(c.saved);
  // Both sides are escaped alike, so CP437 bytes such as \xA2 can be read in a failure message.
  EXPECT_EQ(EscapedLines(rig.Get("QELCLDR.SKD")), EscapedLines(expected));
}

// The names in kCases hold blanks, commas and colons, which GoogleTest does not accept in a test
// name, so a name generator is passed as the last argument.
INSTANTIATE_TEST_SUITE_P(Programs, ForeignImport, testing::ValuesIn(kCases), testing_support::CaseName());

// Importing the phone's calendar again, as one does to bring it up to
// date, adds nothing that the first import brought, and says so.
TEST(ImportIcsOption, ASecondImportAddsNothing) {
  // A plain loop in one test, not a test for each row. The trace below names the fixture, without
  // which a failure would not tell which row it came from.
  for (const Case& c : kCases) {
    // Only rows that begin without a schedule are used, so the file after the first run holds what
    // that import brought and nothing older.
    if (c.schedule != nullptr) continue;
    SCOPED_TRACE(c.ics);
    // A new rig for each row; in a shared one the second row would import into the schedule left
    // by the first.
    QelcldrRig rig;
    const std::vector<std::string> import = {"--import-ics", std::string(QEL_FIXTURES) + "/" + c.ics};
    // The outcome of this first run is not looked at, since ForeignImport already checks the same
    // import in full.
    rig.Qelcldr(import);
    // Taken between the two runs, as the second one works on the same file.
    const std::string once = rig.Get("QELCLDR.SKD");
    const Outcome again = rig.Qelcldr(import);
    EXPECT_EQ(again.status, 0);
    // The blank before the 0 matters: without it "110 lines added," from a second import that
    // doubled the lines would match too. The comma ties the match to the summary line.
    EXPECT_NE(again.err.find(" 0 lines added,"), std::string::npos) << again.err;
    // Comparing the whole file also catches what the count would not show, such as lines put in
    // another order.
    EXPECT_EQ(EscapedLines(rig.Get("QELCLDR.SKD")), EscapedLines(once));
  }
}

// A "-" in place of the file name makes the import read standard input. Result and messages must
// be those of the bare VEVENTs row in kCases, so a change to that row's fixture has to be made
// here too.
TEST(ImportIcsOption, StandardInput) {
  QelcldrRig rig;
  rig.Put("in.ics", Fixture("icalendar_bare_events.ics"));
  // The redirection needs a shell, so the program is started through /bin/sh. The clock is handed
  // over in the environment, because the years an import fills depend on the day it takes for
  // today.
  const Outcome run = rig.Program("/bin/sh", {"-c", std::string(QEL_BIN_DIR) + "/qelcldr --import-ics - < in.ics"},
                                  {std::string("QEL_CLOCK=") + icalendar_test::kClock});
  EXPECT_EQ(run.status, 0);
  // Four events give three lines because one event is in the file twice; its second copy is
  // counted as already there.
  EXPECT_EQ(run.err, Messages({"4 events read: 3 lines added, 1 already there",
                               "time zone \"Mars/Olympus_Mons\" unknown: its times taken as local time"}));
  EXPECT_EQ(EscapedLines(rig.Get("QELCLDR.SKD")),
            EscapedLines(CrLfLines({"20APR27  11:00-11:30 Dentist @ Dr. Weber", "21APR27  10:00 Rover briefing",
                               "22APR27  Yoga", "<*>"})));
}

// A time zone or a rule that would have libical work for minutes, and a
// file no calendar is as large as, are refused before any work is done
// (each ran past the test's time limit before).
TEST(ImportAndExportOptions, FailuresLeaveTheScheduleAsItWas) {
  // A complete calendar whose single event is ordinary, so a refusal can only come from its time
  // zone. The zone's rule starts in 1601 and repeats each second without end.
  const std::string secondly_zone = CrLfLines(
      {"BEGIN:VCALENDAR", "VERSION:2.0", "BEGIN:VTIMEZONE", "TZID:Bad", "BEGIN:STANDARD", "DTSTART:16010101T000000",
       "RRULE:FREQ=SECONDLY", "TZOFFSETFROM:+0100", "TZOFFSETTO:+0000", "END:STANDARD", "END:VTIMEZONE",
       "BEGIN:VEVENT", "UID:a", "DTSTART;TZID=Bad:20270105T100000", "SUMMARY:A", "END:VEVENT", "END:VCALENDAR"});
  // The same calendar with a rule that passes the test for "more often than daily" but is still
  // far too long. From 1601 to 2100 are 500 years, and 500 times 366 days gives the 183000 changes
  // named in the message.
  std::string daily_zone = secondly_zone;
  // The 8 is the length of "SECONDLY", which occurs once in the text, in the RRULE.
  daily_zone.replace(daily_zone.find("SECONDLY"), 8, "DAILY");
  // One command line that must fail, with the files it finds and the one message it may give.
  struct Failure {
    const char* name;
    const char* schedule;  // fixture, or none
    std::string ics;       // written as in.ics, unless empty
    Lines args;
    const char* err;  // DIR: the current directory of the run
  };
  // Rows with a schedule prove that it stays byte for byte as it was. Rows without one prove that
  // a failed run does not leave a new one behind.
  const Failure failures[] = {
      {"import of a missing file", "icalendar_merge_base.skd", "", {"--import-ics", "nothere.ics"},
       "qelcldr: nothere.ics: No such file or directory\n"},
      {"import of the schedule itself", "icalendar_merge_base.skd", "", {"--import-ics", "QELCLDR.SKD"},
       "qelcldr: QELCLDR.SKD: holds no iCalendar data; nothing imported\n"},
      {"a zone changing every second", "icalendar_merge_base.skd", secondly_zone, {"--import-ics", "in.ics"},
       "qelcldr: in.ics: time zone \"Bad\" changes more often than daily (FREQ=SECONDLY): no real time zone does; "
       "nothing imported\n"},
      {"a zone changing every day since 1601", nullptr, daily_zone, {"--import-ics", "in.ics"},
       "qelcldr: in.ics: time zone \"Bad\" would change some 183000 times up to 2100: no real time zone does; "
       "nothing imported\n"},
      {"export without QELCLDR.SKD", nullptr, "", {"--export-ics", "out.ics"},
       "qelcldr: DIR/QELCLDR.SKD: No such file or directory\n"},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.name);
    QelcldrRig rig;
    if (f.schedule != nullptr) rig.Put("QELCLDR.SKD", Fixture(f.schedule));
    // For the row of nothere.ics no file may be written at all, and an empty string stands for
    // that.
    if (!f.ics.empty()) rig.Put("in.ics", f.ics);
    const Outcome run = rig.Qelcldr(f.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Escaped(run.out), "");
    // Only the export row has DIR in its message. The path is made canonical because a temporary
    // directory may be reached through a symbolic link, while the program reports the resolved
    // path.
    EXPECT_EQ(run.err, InDir(f.err, std::filesystem::canonical(rig.Dir()).string()));
    if (f.schedule != nullptr) {
      // Compared with the fixture again and not with a copy read before the run, so the expected
      // text never passes through the program.
      EXPECT_EQ(EscapedLines(rig.Get("QELCLDR.SKD")), EscapedLines(Fixture(f.schedule)));
    } else {
      EXPECT_FALSE(rig.Has("QELCLDR.SKD"));
    }
    // Checked after each row, though only the export names out.ics: an export that cannot read its
    // schedule must not leave an empty file.
    EXPECT_FALSE(rig.Has("out.ics"));
    EXPECT_FALSE(rig.Has("QELCLDR.REP"));
  }
}

// A sparse file of 65 MB costs no memory: its size refuses it.
TEST(ImportIcsOption, RefusesAFileLargerThan64MegabytesUnread) {
  QelcldrRig rig;
  // Created directly and not with Put, which would need the 65 MB as a string in memory.
  const int fd = open(rig.Path("huge.ics").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // An ASSERT, because the calls that follow would otherwise work on descriptor -1.
  ASSERT_GE(fd, 0);
  // Extending the file writes no data. 65 shifted left by 20 is 68157440 bytes, one step of
  // 1048576 above the limit of 64 MB.
  ASSERT_EQ(ftruncate(fd, off_t{65} << 20), 0);
  close(fd);
  const Outcome run = rig.Qelcldr({"--import-ics", "huge.ics"});
  EXPECT_EQ(run.status, 1);
  // The message speaks of the size alone. The file holds nothing but zero bytes, so a run that had
  // parsed it would have found no iCalendar data and said that.
  EXPECT_EQ(run.err, "qelcldr: huge.ics is larger than 64 MB: no calendar is, nothing imported\n");
  EXPECT_FALSE(rig.Has("QELCLDR.SKD"));
}

}  // namespace
}  // namespace qel
