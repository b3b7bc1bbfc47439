// The schedule exported and imported again: the same file byte for byte,
// whether its lines were typed, odd (blanks at the ends, tabs, a NUL) or
// made by an import of repeating, multi-day and zoned events; an export
// that libical and Python's icalendar read without an error, and that
// calcurse, khal and Python's icalendar read with every event on its day,
// at its time, with its title and place; UIDs that stay from one export to
// the next.

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "calendar/ics/event_lines.h"
#include "calendar/ics/series_file.h"
#include "calendar/schedule.h"
#include "calendar/schedule_dates.h"
#include "calendar/schedule_file.h"
#include "platform/terminal/cp437.h"
#include "tests/support/byte_printers.h"
#include "tests/support/case_names.h"
#include "tests/support/qelcldr_rig.h"

namespace qel {
namespace {

using icalendar_test::Fixture;
using icalendar_test::QelcldrRig;
using icalendar_test::Outcome;
using testing_support::EscapedLines;

// A schedule as the calendar saves it (a fixture), or as an import of an
// iCalendar fixture into it (or into no schedule) leaves it.
struct Case {
  const char* name;
  const char* schedule;  // fixture, or none
  const char* ics;       // imported into it first, or none
  bool full_day = false;  // a day with more than five lines
  bool peers = true;      // calcurse, khal and Python read its export
  bool calcurse = true;   // calcurse takes its rules as RFC 5545 says
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name << ": " << (c.schedule != nullptr ? c.schedule : "") << (c.ics != nullptr ? std::string(" + ") + c.ics : "");
}

const Case kCases[] = {
    {"notes, dated, timed and yearly lines, commas, semicolons, backslashes, CP437", "icalendar_saved.skd", nullptr},
    {"notes only, twice the same and a marker among them", "icalendar_notes.skd", nullptr},
    {"no line but the end marker", "icalendar_empty.skd", nullptr},
    {"blanks at the ends, blank only, tabs, a NUL, percent signs, an end before the start",
     "icalendar_odd_lines.skd", nullptr},
    {"a series with an EXDATE, an RDATE and an override", nullptr, "icalendar_choir.ics"},
    {"the same merged into a schedule", "icalendar_choir_base.skd", "icalendar_choir.ics", true},
    // calcurse repeats a time in UTC at the same local time, in summer too.
    {"counted rules", nullptr, "icalendar_counted.ics", false, true, false},
    {"rules made to run long", nullptr, "icalendar_bounds.ics", false, false},
    {"events over several days", nullptr, "icalendar_multiday.ics"},
    {"two calendars", nullptr, "icalendar_two_calendars.ics"},
    {"bare events", nullptr, "icalendar_bare_events.ics"},
    {"transliterated titles", nullptr, "icalendar_characters.ics"},
    {"a rule without end", nullptr, "icalendar_open_ended.ics"},
    {"to-dos merged into a schedule", "icalendar_merge_base.skd", "icalendar_tasks.ics", true},
    // calcurse takes no VTIMEZONE but its own zone's, and no reader but
    // ours leaves the other calendar's and the minutely rule as notes.
    {"a series in a zone of its own", nullptr, "icalendar_outlook.ics", false, false},
    {"Google's", nullptr, "icalendar_google.ics", false, false},
    {"RSCALE and every 30 minutes", nullptr, "icalendar_unexpanded.ics", false, false},
};

class RoundTrip : public testing::TestWithParam<Case> {
 protected:
  // The schedule of the case in rig's directory, its QELCLDR.REP beside it.
  static void Make(const QelcldrRig& rig) {
    const Case& c = GetParam();
    if (c.schedule != nullptr) rig.Put("QELCLDR.SKD", Fixture(c.schedule));
    if (c.ics != nullptr) {
      const Outcome run = rig.Qelcldr({"--import-ics", std::string(QEL_FIXTURES) + "/" + c.ics});
      ASSERT_EQ(run.status, 0) << run.err;
    }
  }

  static std::string Exported(const QelcldrRig& rig) {
    const Outcome run = rig.Qelcldr({"--export-ics", "-"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    return run.out;
  }

  // Imported into a directory with no QELCLDR.SKD: the file it makes.
  static std::string Imported(const std::string& ics) {
    QelcldrRig empty;
    empty.Put("in.ics", ics);
    const Outcome run = empty.Qelcldr({"--import-ics", "in.ics"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    return empty.Get("QELCLDR.SKD");
  }
};

// The file as the calendar saves it once it has loaded it (with the
// import's years): a line past five on a day goes among the notes, from
// where the next load gives it a slot, so a file with a full day changes
// at every load and save of the calendar's own.
std::string AsTheCalendarSavesIt(std::string bytes) {
  Schedule schedule;
  schedule.CurrentMonth = 12;
  SetSpan(schedule, 4);
  CreateStore(schedule, 2026, 12, 21);
  ReadScheduleText(schedule, std::move(bytes));
  return ScheduleText(schedule);
}

TEST_P(RoundTrip, ExportThenImportGivesTheSameFile) {
  QelcldrRig rig;
  Make(rig);
  const std::string saved = rig.Get("QELCLDR.SKD");
  const std::string expected = GetParam().full_day ? AsTheCalendarSavesIt(saved) : saved;
  EXPECT_EQ(EscapedLines(Imported(Exported(rig))), EscapedLines(expected));
}

// The export as a program that drops properties it does not know keeps
// it: a line of the calendar's own comes back from its event alone.
TEST(RoundTripWithoutOurLines, TypedLinesComeBackFromTheirEvents) {
  for (const char* fixture : {"icalendar_saved.skd", "icalendar_notes.skd"}) {
    SCOPED_TRACE(fixture);
    QelcldrRig rig;
    rig.Put("QELCLDR.SKD", Fixture(fixture));
    const Outcome run = rig.Qelcldr({"--export-ics", "-"});
    std::string kept;
    bool dropping = false;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
      // A folded line goes on after CR LF and a blank.
      if (!line.starts_with(' ')) dropping = line.starts_with("X-QEL-LINE");
      if (!dropping) kept += line + "\n";
    }
    QelcldrRig empty;
    empty.Put("in.ics", kept);
    ASSERT_EQ(empty.Qelcldr({"--import-ics", "in.ics"}).status, 0);
    EXPECT_EQ(EscapedLines(empty.Get("QELCLDR.SKD")), EscapedLines(Fixture(fixture)));
  }
}

struct ComponentFree {
  void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// libical's parser marks what it cannot read with X-LIC-ERROR properties;
// its restriction check adds them for what RFC 5545 requires and lacks.
TEST_P(RoundTrip, LibicalFindsNoError) {
  QelcldrRig rig;
  Make(rig);
  const std::string ics = Exported(rig);
  const Component root(icalparser_parse_string(ics.c_str()));
  ASSERT_NE(root, nullptr) << ics;
  EXPECT_EQ(icalcomponent_isa(root.get()), ICAL_VCALENDAR_COMPONENT);
  EXPECT_EQ(icalcomponent_count_errors(root.get()), 0) << ics;
  EXPECT_EQ(icalrestriction_check(root.get()), 1);
  char* text = icalcomponent_as_ical_string_r(root.get());
  const std::string checked = text;
  std::free(text);
  EXPECT_EQ(checked.find("X-LIC-ERROR"), std::string::npos) << checked;
}

// Debian's python3-icalendar, for Debian's python3 (a python3 first on PATH
// may be another one, without it).
TEST_P(RoundTrip, PythonIcalendarFindsNoError) {
  QelcldrRig rig;
  Make(rig);
  rig.Put("export.ics", Exported(rig));
  constexpr const char* kCheck =
      "import sys, icalendar\n"
      "calendar = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
      "for component in calendar.walk():\n"
      "    for error in getattr(component, 'errors', []):\n"
      "        print(component.name, error)\n";
  const Outcome run = rig.Program("/usr/bin/python3", {"-c", kCheck, "export.ics"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
}

// The peers read the schedules whose export they can hold.
class PeersRead : public RoundTrip {};
class CalcurseReads : public RoundTrip {};

std::vector<Case> PeerCases(bool calcurse) {
  std::vector<Case> cases;
  for (const Case& c : kCases) {
    if (c.peers && (c.calcurse || !calcurse)) cases.push_back(c);
  }
  return cases;
}

// What a reader shows of a day: the title and place of each event that
// covers it, with its start on the day it starts.
struct Seen {
  std::string date;  // YYYY-MM-DD
  std::string time;  // HH:MM, or "" for an event of the whole day or one begun before
  std::string summary;
  std::string location;
  auto operator<=>(const Seen&) const = default;
};
using Events = std::multiset<Seen>;

std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << s.date << " " << s.time << " " << s.summary << " @ " << s.location;
}
std::string Listed(const Events& events) {
  std::ostringstream out;
  for (const Seen& s : events) out << s << "\n";
  return out.str();
}

constexpr int kFirstYear = 2025;  // the years the import fills when today is kClock
constexpr int kLastYear = 2028;

std::string IsoDate(int year, int month, int day) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

// A title as other programs get it: UTF-8, control codes as blanks.
std::string Shown(const std::string& cp437) { return TextToUtf8(TitleOf(cp437)); }
std::string ShownPlace(const std::string& cp437) { return TextToUtf8(OneLine(cp437)); }

// What the schedule's lines say every reader should show, and the notes it
// should have as to-dos (a series' note of its rule goes with the series).
void ExpectedOf(const QelcldrRig& rig, bool with_place, Events& events, std::multiset<std::string>& todos) {
  std::set<std::string> rule_notes;
  if (rig.Has("QELCLDR.REP")) {
    for (const SeriesRecord& record : ReadSeriesFile(rig.Get("QELCLDR.REP"))) {
      for (const ImportedLine& line : record.lines) {
        if (line.occurrence.empty()) rule_notes.insert(line.line);
      }
    }
  }
  std::istringstream file(rig.Get("QELCLDR.SKD"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line.substr(0, line.size() - 1));
  lines.pop_back();  // the end marker
  for (const std::string& line : lines) {
    const std::optional<LineFields> fields = FieldsOfLine(line, 2026);
    if (!fields) {
      if (!rule_notes.contains(line)) todos.insert(Shown(line));
      continue;
    }
    for (int year = kFirstYear; year <= kLastYear; ++year) {
      if (fields->year != 0 && fields->year != year) continue;
      if (fields->day > MonthLength(fields->month, static_cast<int16_t>(year))) continue;
      char time[16] = "";
      if (fields->timed) std::snprintf(time, sizeof time, "%02d:%02d", fields->hour, fields->minute);
      const std::string place = with_place ? ShownPlace(fields->location) : "";
      events.insert({IsoDate(year, fields->month, fields->day), time, Shown(fields->summary), place});
      // An end before the start is on the next day, which it reaches into.
      const bool overnight = fields->ends && fields->end_hour * 60 + fields->end_minute > 0 &&
                             fields->end_hour * 60 + fields->end_minute < fields->hour * 60 + fields->minute;
      int16_t day = fields->day, month = fields->month, next_year = static_cast<int16_t>(year);
      StepDayForward(day, month, next_year);
      if (overnight && next_year <= kLastYear) events.insert({IsoDate(next_year, month, day), "", Shown(fields->summary), place});
    }
  }
}

std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, at)) parts.push_back(part);
  if (!text.empty() && text.back() == at) parts.emplace_back();
  return parts;
}

TEST_P(CalcurseReads, EveryEventOnItsDay) {
  QelcldrRig rig;
  Make(rig);
  rig.Put("export.ics", Exported(rig));
  ASSERT_EQ(rig.Program("calcurse", {"-D", "calcurse", "-i", "export.ics"}).status, 0);
  constexpr const char* kApt = "A|%(start:%Y-%m-%d)|%(start:%H:%M)|%m\\n";
  const Outcome run = rig.Program("calcurse", {"-D", "calcurse", "-Q", "--from", "01/01/2025", "--to", "12/31/2028",
                                               "--format-apt", kApt, "--format-recur-apt", kApt, "--format-event",
                                               "E|%m\\n", "--format-recur-event", "E|%m\\n"});
  ASSERT_EQ(run.status, 0) << run.err;
  Events shown;
  std::string day;
  for (const std::string& line : Split(run.out, '\n')) {
    // A day's heading: MM/DD/YY:
    if (line.size() == 9 && line[2] == '/' && line[8] == ':') {
      day = "20" + line.substr(6, 2) + "-" + line.substr(0, 2) + "-" + line.substr(3, 2);
    } else if (line.starts_with("A|")) {
      const std::vector<std::string> f = Split(line, '|');
      shown.insert({day, f[1] == day ? f[2] : "", line.substr(f[0].size() + f[1].size() + f[2].size() + 3), ""});
    } else if (line.starts_with("E|")) {
      shown.insert({day, "", line.substr(2), ""});
    }
  }
  Events expected;
  std::multiset<std::string> todos;
  ExpectedOf(rig, false, expected, todos);
  EXPECT_EQ(Listed(shown), Listed(expected));
  std::multiset<std::string> listed;
  for (const std::string& line : Split(rig.Get("calcurse/todo"), '\n')) {
    if (line.starts_with("[")) listed.insert(line.substr(line.find("] ") + 2));
  }
  EXPECT_EQ(listed, todos);
}

TEST_P(PeersRead, KhalShowsEveryEvent) {
  QelcldrRig rig;
  Make(rig);
  rig.Put("export.ics", Exported(rig));
  rig.Put("khal.conf", "[calendars]\n[[home]]\npath = " + rig.Path("khal") +
                           "\ntype = calendar\n[locale]\ntimeformat = %H:%M\ndateformat = %Y-%m-%d\n"
                           "longdateformat = %Y-%m-%d\ndatetimeformat = %Y-%m-%d %H:%M\n"
                           "longdatetimeformat = %Y-%m-%d %H:%M\n[default]\ndefault_calendar = home\n");
  std::filesystem::create_directory(rig.Path("khal"));
  const std::vector<std::string> data = {"XDG_DATA_HOME=" + rig.Path("data"), "XDG_CACHE_HOME=" + rig.Path("cache")};
  const Outcome import = rig.Program("khal", {"-c", "khal.conf", "import", "--batch", "-a", "home", "export.ics"}, data);
  ASSERT_EQ(import.status, 0) << import.err;
  const Outcome run = rig.Program("khal", {"-c", "khal.conf", "list", "--format", "{start-date}|{start-time}|{title}|{location}",
                                           "--day-format", "D {date}", "2025-01-01", "2028-12-31"}, data);
  ASSERT_EQ(run.status, 0) << run.err;
  Events shown;
  std::string day;
  for (const std::string& line : Split(run.out, '\n')) {
    if (line.starts_with("D ")) {
      day = line.substr(2);
    } else if (!line.empty()) {
      const std::vector<std::string> f = Split(line, '|');
      ASSERT_EQ(f.size(), 4u) << line;
      shown.insert({day, f[0] == day ? f[1] : "", f[2], f[3]});
    }
  }
  Events expected;
  std::multiset<std::string> todos;
  ExpectedOf(rig, true, expected, todos);
  EXPECT_EQ(Listed(shown), Listed(expected));
}

// python-icalendar 4 takes the escapes of backslashes, commas and semicolons
// apart wrongly (\\, comes back as ","): its titles are compared without
// backslashes.
std::string WithoutBackslashes(std::string text) {
  std::erase(text, '\\');
  return text;
}

TEST_P(PeersRead, PythonIcalendarReadsEveryEventAndToDo) {
  QelcldrRig rig;
  Make(rig);
  rig.Put("export.ics", Exported(rig));
  const Outcome run = rig.Program("/usr/bin/python3", {std::string(QEL_SOURCE_DIR) + "/tests/unit/calendar/ics/peer_events.py",
                                                       "export.ics", "2025-01-01", "2028-12-31"});
  ASSERT_EQ(run.status, 0) << run.err;
  Events shown;
  std::multiset<std::string> listed;
  for (const std::string& line : Split(WithoutBackslashes(run.out), '\n')) {
    const std::vector<std::string> f = Split(line, '|');
    if (line.starts_with("EVENT|")) {
      ASSERT_EQ(f.size(), 5u) << line;
      shown.insert({f[1], f[2], f[3], f[4]});
    } else if (line.starts_with("TODO|")) {
      listed.insert(line.substr(5));
    }
  }
  Events expected;
  std::multiset<std::string> todos;
  ExpectedOf(rig, true, expected, todos);
  Events expected_here;
  for (Seen seen : expected) {
    seen.summary = WithoutBackslashes(seen.summary);
    seen.location = WithoutBackslashes(seen.location);
    expected_here.insert(seen);
  }
  std::multiset<std::string> todos_here;
  for (const std::string& todo : todos) todos_here.insert(WithoutBackslashes(todo));
  EXPECT_EQ(Listed(shown), Listed(expected_here));
  EXPECT_EQ(listed, todos_here);
}

std::vector<std::string> UidsOf(const std::string& ics) {
  const Component root(icalparser_parse_string(ics.c_str()));
  std::vector<std::string> uids;
  if (!root) return uids;
  for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_ANY_COMPONENT); c != nullptr;
       c = icalcomponent_get_next_component(root.get(), ICAL_ANY_COMPONENT)) {
    if (icalcomponent_isa(c) == ICAL_VTIMEZONE_COMPONENT) continue;
    const char* uid = icalcomponent_get_uid(c);
    uids.emplace_back(uid != nullptr ? uid : "");
  }
  return uids;
}

// A phone calendar that imports the file again knows its events by UID:
// the same line the same UID, whatever the day of the export, and no two
// alike in one file but a series' own overrides.
TEST(Export, UidsStayFromOneExportToTheNext) {
  QelcldrRig rig;
  rig.Put("QELCLDR.SKD", Fixture("icalendar_saved.skd"));
  const std::vector<std::string> first = UidsOf(rig.Qelcldr({"--export-ics", "-"}).out);
  EXPECT_EQ(UidsOf(rig.Qelcldr({"--export-ics", "-"}, "2027-03-01T08:00:00").out), first);
  const std::set<std::string> distinct(first.begin(), first.end());
  EXPECT_EQ(distinct.size(), first.size());
  EXPECT_FALSE(distinct.contains(""));
}

INSTANTIATE_TEST_SUITE_P(Schedules, RoundTrip, testing::ValuesIn(kCases), testing_support::CaseName());
INSTANTIATE_TEST_SUITE_P(Schedules, PeersRead, testing::ValuesIn(PeerCases(false)), testing_support::CaseName());
INSTANTIATE_TEST_SUITE_P(Schedules, CalcurseReads, testing::ValuesIn(PeerCases(true)), testing_support::CaseName());

}  // namespace
}  // namespace qel
