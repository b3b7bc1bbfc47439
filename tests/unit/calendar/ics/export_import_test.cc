// The schedule exported and imported again: the same file byte for byte,
// from our own lines kept in the export and from the events' dates and
// summaries alone; an export that libical and Python's icalendar read
// without an error; UIDs that stay from one export to the next.

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "calendar/ics/icalendar.h"
#include "tests/support/byte_printers.h"
#include "tests/support/case_names.h"
#include "tests/support/qelcldr_rig.h"

namespace qel {
namespace {

using icalendar_test::Fixture;
using icalendar_test::ImportReport;
using icalendar_test::QelcldrRig;
using icalendar_test::Outcome;
using testing_support::EscapedLines;

// Files as the calendar saves them, every dated line inside the import's
// years when today is kClock.
struct Case {
  const char* name;
  const char* fixture;
  int imported;  // in the report on standard error, none kept aside
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name << ", " << c.fixture << ":\n" << EscapedLines(Fixture(c.fixture)); }

const Case kCases[] = {
    {"notes, dated, timed and yearly lines, commas, semicolons, backslashes, CP437", "icalendar_saved.skd",
     15},
    {"notes only, twice the same and a marker among them", "icalendar_notes.skd", 4},
    {"no line but the end marker", "icalendar_empty.skd", 0},
};

struct ComponentFree {
  void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

std::string Exported(const QelcldrRig& rig) {
  const Outcome run = rig.Qelcldr({"--export-ics", rig.Path("export.ics")});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  return rig.Get("export.ics");
}

// The export as a program that drops properties it does not know keeps it.
std::string WithoutOurLines(const std::string& ics) {
  std::string kept;
  bool dropping = false;
  for (size_t at = 0; at < ics.size();) {
    size_t end = ics.find("\r\n", at);
    end = end == std::string::npos ? ics.size() : end + 2;
    const std::string_view line(ics.data() + at, end - at);
    // A folded line goes on after CR LF and a blank.
    if (!line.starts_with(' ')) dropping = line.starts_with("X-QEL-LINE:");
    if (!dropping) kept += line;
    at = end;
  }
  return kept;
}

class RoundTrip : public testing::TestWithParam<Case> {
 protected:
  // Imported into a directory with no QELCLDR.SKD: the file it makes.
  std::string Imported(const std::string& ics) {
    QelcldrRig empty;
    empty.Put("in.ics", ics);
    const Outcome run = empty.Qelcldr({"--import-ics", "in.ics"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, ImportReport(GetParam().imported, 0));
    return empty.Get("QELCLDR.SKD");
  }
};

TEST_P(RoundTrip, ExportThenImportGivesTheSameFile) {
  QelcldrRig rig;
  const std::string saved = Fixture(GetParam().fixture);
  rig.Put("QELCLDR.SKD", saved);
  EXPECT_EQ(EscapedLines(Imported(Exported(rig))), EscapedLines(saved));
}

TEST_P(RoundTrip, EventsWithoutOurLinesComeBackTheSame) {
  QelcldrRig rig;
  const std::string saved = Fixture(GetParam().fixture);
  rig.Put("QELCLDR.SKD", saved);
  EXPECT_EQ(EscapedLines(Imported(WithoutOurLines(Exported(rig)))), EscapedLines(saved));
}

// libical's parser marks what it cannot read with X-LIC-ERROR properties;
// its restriction check adds them for what RFC 5545 requires and lacks.
TEST_P(RoundTrip, LibicalFindsNoError) {
  const std::string ics = ExportIcalendar(Fixture(GetParam().fixture), 2026);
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
  rig.Put("export.ics", ExportIcalendar(Fixture(GetParam().fixture), 2026));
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

std::vector<std::string> UidsOf(const std::string& ics) {
  const Component root(icalparser_parse_string(ics.c_str()));
  std::vector<std::string> uids;
  if (!root) return uids;
  for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_ANY_COMPONENT); c != nullptr;
       c = icalcomponent_get_next_component(root.get(), ICAL_ANY_COMPONENT)) {
    const char* uid = icalcomponent_get_uid(c);
    uids.emplace_back(uid != nullptr ? uid : "");
  }
  return uids;
}

// A phone calendar that imports the file again knows its events by UID:
// the same line the same UID, whatever the day of the export, and no two
// alike in one file.
TEST_P(RoundTrip, UidsStayFromOneExportToTheNext) {
  const std::string saved = Fixture(GetParam().fixture);
  const std::vector<std::string> first = UidsOf(ExportIcalendar(saved, 2026));
  EXPECT_EQ(UidsOf(ExportIcalendar(saved, 2027)), first);
  const std::set<std::string> distinct(first.begin(), first.end());
  EXPECT_EQ(distinct.size(), first.size());
  EXPECT_FALSE(distinct.contains(""));
}

INSTANTIATE_TEST_SUITE_P(SavedFiles, RoundTrip, testing::ValuesIn(kCases), testing_support::CaseName());

}  // namespace
}  // namespace qel
