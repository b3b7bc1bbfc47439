// Another program's rewrite of QELCLDR.SKD and the calendar's, put together
// line by line from the file both started from.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/schedule_merge.h"
#include "tests/support/byte_printers.h"
#include "tests/support/case_names.h"
#include "tests/support/dos_lines.h"
#include "tests/unit/calendar/schedule_rig.h"

namespace qel {
namespace {

using test::CrLfLines;
using testing_support::EscapedLines;
using Lines = std::vector<std::string>;

// Table-driven checks of a three-way merge of schedule texts. Each row holds a common base, the
// two sides that grew from it and the exact bytes the merge must give. Rows reach one
// parameterized body, which hands base, mine and theirs to MergeScheduleTexts and compares the
// result with the last field. Rows share no state, so one can be added or removed without touching
// the others.
struct Case {
  const char* name;
  std::string base;
  std::string mine;
  std::string theirs;
  std::string merged;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Case; without
// it a failure would dump the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Fields are filled by position: name, base, mine, theirs, merged. Where both sides add at one
// spot, mine comes first: "Dentist 10:00" precedes "Dentist 11:00". Copies are counted, so two
// "Twice" in base and one in theirs leave one. In the row on loading, the blank line goes, 80 x's
// are cut to 78, and a lone LF or CR ends a line.
const Case kCases[] = {
    {"nothing changed elsewhere", CrLfLines({"Note", "05JAN27  a", "<*>"}), CrLfLines({"Note", "05JAN27  b", "<*>"}),
     CrLfLines({"Note", "05JAN27  a", "<*>"}), CrLfLines({"Note", "05JAN27  b", "<*>"})},
    {"an import's two events are kept beside the calendar's edit", CrLfLines({"Note", "05JAN27  a", "<*>"}),
     CrLfLines({"Note", "05JAN27  a edited", "<*>"}), CrLfLines({"Note", "05JAN27  a", "01FEB27  New", "02FEB27  New", "<*>"}),
     CrLfLines({"Note", "05JAN27  a edited", "01FEB27  New", "02FEB27  New", "<*>"})},
    {"a line deleted elsewhere stays deleted", CrLfLines({"Note", "Old note", "<*>"}),
     CrLfLines({"Note", "Old note", "Mine", "<*>"}), CrLfLines({"Note", "<*>"}), CrLfLines({"Note", "Mine", "<*>"})},
    {"a line deleted here stays deleted", CrLfLines({"Note", "Old note", "<*>"}), CrLfLines({"Note", "<*>"}),
     CrLfLines({"Note", "Old note", "Theirs", "<*>"}), CrLfLines({"Note", "Theirs", "<*>"})},
    {"one line edited on both sides keeps both edits", CrLfLines({"05JAN27  Dentist", "<*>"}),
     CrLfLines({"05JAN27  Dentist 10:00", "<*>"}), CrLfLines({"05JAN27  Dentist 11:00", "<*>"}),
     CrLfLines({"05JAN27  Dentist 10:00", "05JAN27  Dentist 11:00", "<*>"})},
    {"a line both added is there once", CrLfLines({"<*>"}), CrLfLines({"Same", "<*>"}), CrLfLines({"Same", "<*>"}),
     CrLfLines({"Same", "<*>"})},
    {"copies count: one of two deleted elsewhere", CrLfLines({"Twice", "Twice", "<*>"}),
     CrLfLines({"Twice", "Twice", "Mine", "<*>"}), CrLfLines({"Twice", "<*>"}), CrLfLines({"Twice", "Mine", "<*>"})},
    {"a marker among the notes stays a note", CrLfLines({"<*>", "Note", "<*>"}), CrLfLines({"<*>", "Note", "Mine", "<*>"}),
     CrLfLines({"<*>", "Note", "Theirs", "<*>"}), CrLfLines({"<*>", "Note", "Mine", "Theirs", "<*>"})},
    {"a file without its marker elsewhere", CrLfLines({"Note", "<*>"}), CrLfLines({"Note", "<*>"}),
     CrLfLines({"Note", "Theirs"}), CrLfLines({"Note", "Theirs", "<*>"})},
    {"lines are read as a load reads them", CrLfLines({"Note", "<*>"}), CrLfLines({"Note", "<*>"}),
     "Note\r\n\r\n" + std::string(80, 'x') + "\nLone CR\r<*>\r\n",
     CrLfLines({"Note", std::string(78, 'x'), "Lone CR", "<*>"})},
    {"bytes after a Ctrl-Z changed elsewhere are theirs", CrLfLines({"Note", "<*>"}) + "\x1A" "old",
     CrLfLines({"Note", "Mine", "<*>"}) + "\x1A" "old", CrLfLines({"Note", "<*>"}) + "\x1A" "new",
     CrLfLines({"Note", "Mine", "<*>"}) + "\x1A" "new"},
    {"bytes after a Ctrl-Z kept here", CrLfLines({"Note", "<*>"}) + "\x1A" "old",
     CrLfLines({"Note", "<*>"}) + "\x1A" "old", CrLfLines({"Note", "Theirs", "<*>"}) + "\x1A" "old",
     CrLfLines({"Note", "Theirs", "<*>"}) + "\x1A" "old"},
    {"no file before: both sides' lines", "", CrLfLines({"Mine", "<*>"}), CrLfLines({"Theirs", "<*>"}),
     CrLfLines({"Mine", "Theirs", "<*>"})},
};

class ScheduleMergeCases : public testing::TestWithParam<Case> {};

TEST_P(ScheduleMergeCases, Merges) {
  const Case& c = GetParam();
  // All three arguments are strings, so swapping mine and theirs would still compile but reverse
  // the order of lines both sides added.
  EXPECT_EQ(EscapedLines(MergeScheduleTexts(c.base, c.mine, c.theirs)), EscapedLines(c.merged));
}

// gtest wants unique test names of letters, digits and underscores, while the row names hold
// spaces, colons and apostrophes, hence the name generator as last argument. Lines is only the
// prefix here, not the vector alias.
INSTANTIATE_TEST_SUITE_P(Lines, ScheduleMergeCases, testing::ValuesIn(kCases), testing_support::CaseName());

}  // namespace
}  // namespace qel
