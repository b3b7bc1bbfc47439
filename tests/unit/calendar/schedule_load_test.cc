// Loading QELCLDR.SKD and saving it again: where each line goes, what the
// save writes back, and the message the load leaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calendar/schedule.h"
#include "calendar/schedule_file.h"
#include "calendar/schedule_merge.h"
#include "calendar/schedule_save.h"
#include "platform/dos/dos.h"
#include "tests/support/byte_printers.h"
#include "tests/support/case_names.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/calendar/schedule_rig.h"

namespace qel {
namespace {

using test::CrLfLines;
using schedule_test::Fixture;
using schedule_test::kToday;
using schedule_test::kTwoYears;
using schedule_test::LoadAndSave;
using schedule_test::ExpectHeld;
using schedule_test::Held;
using schedule_test::MakeSchedule;
using schedule_test::Today;
using testing_support::EscapedLines;
using Lines = std::vector<std::string>;

constexpr int kThreeYears = 3;
constexpr std::string_view kNoMarker = "< End-Of-File marker '<*>' not found!  File may be incomplete! >";
constexpr std::string_view kNotesFull = " < Out of room for Notes in QELCLDR.SKD file! > ";
constexpr std::string_view kTooBig = "< QELCLDR.SKD file too big!  Loading not complete! >";


struct Case {
  const char* name;
  Lines input;          // the file, CR LF after each line, unless `fixture` is set
  const char* fixture;  // a file of tests/fixtures/
  Today today;
  int span_answer;
  Lines saved;
  std::string message;
  std::vector<Held> held;  // slots that must hold these texts after the load
};

std::string InputOf(const Case& c) { return c.fixture != nullptr ? Fixture(c.fixture) : CrLfLines(c.input); }

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name << ", today " << c.today.day << "." << c.today.month << "." << c.today.year << ", span answer "
      << c.span_answer << ", file:\n"
      << EscapedLines(InputOf(c));
}

const std::string kLongDated = "05JAN27  08:15 " + std::string(63, 'a');  // 78 characters

// 160 bytes of UTF-8, 80 characters: cut to 78 once read as CP437.
const std::string kEightyUmlauts = [] {
  std::string line;
  for (int i = 0; i < 80; ++i) line += "\xc3\xbc";
  return line;
}();

// 78 characters of UTF-8, then a byte no UTF-8 reader takes: judged by the
// 78 characters a line keeps, so the stray byte past the cut leaves it UTF-8.
const std::string kTypedThenStray = [] {
  std::string line = "Notiz ";
  for (int i = 0; i < 72; ++i) line += "\xc3\xa4";
  return line + "\xc8";
}();

// A dated line first and a note after it: a line that found its date comes
// out after the note, one that did not stays first.
const Case kCases[] = {
    {"leading blank in the day", {" 5JAN27  Dentist", "Note", "<*>"}, nullptr, kToday, kTwoYears,
     {"Note", " 5JAN27  Dentist", "<*>"}, "", {{2027, 1, 5, 1, " 5JAN27  Dentist"}}},
    {"month in lower case", {"05jan27  Dentist", "Note", "<*>"}, nullptr, kToday, kTwoYears,
     {"Note", "05jan27  Dentist", "<*>"}, "", {{2027, 1, 5, 1, "05jan27  Dentist"}}},
    {"year 00 is 2000", {"05JAN00  Millennium", "Note", "<*>"}, nullptr, {1999, 12, 20}, kTwoYears,
     {"Note", "05JAN00  Millennium", "<*>"}, "", {{2000, 1, 5, 1, "05JAN00  Millennium"}}},
    {"year 00 outside the span", {"05JAN00  Millennium", "Note", "<*>"}, nullptr, kToday, kTwoYears,
     {"05JAN00  Millennium", "Note", "<*>"}, "", {}},
    {"yearly entry under both years", {"25DEC    Christmas", "Note", "<*>"}, nullptr, kToday, kTwoYears,
     {"Note", "25DEC    Christmas", "<*>"}, "",
     {{2026, 12, 25, 1, "25DEC    Christmas"}, {2027, 12, 25, 1, "25DEC    Christmas"}}},
    {"yearly entry of an earlier month", {"05JAN    Birthday", "Note", "<*>"}, nullptr, kToday, kTwoYears,
     {"Note", "05JAN    Birthday", "<*>"}, "",
     {{2026, 1, 5, 1, "05JAN    Birthday"}, {2027, 1, 5, 1, "05JAN    Birthday"}}},
    {"yearly entry under all three years, written once", {"25DEC    Christmas", "Note", "<*>"}, nullptr, kToday,
     kThreeYears, {"Note", "25DEC    Christmas", "<*>"}, "",
     {{2025, 12, 25, 1, "25DEC    Christmas"},
      {2026, 12, 25, 1, "25DEC    Christmas"},
      {2027, 12, 25, 1, "25DEC    Christmas"}}},
    {"year after the span", {"05JAN30  Passport", "Note", "<*>"}, nullptr, kToday, kTwoYears,
     {"05JAN30  Passport", "Note", "<*>"}, "", {}},
    {"year before the span", {"05JAN25  Last year", "Note", "<*>"}, nullptr, kToday, kTwoYears,
     {"05JAN25  Last year", "Note", "<*>"}, "", {}},
    {"30 February", {"30FEB27  Never", "Note", "<*>"}, nullptr, kToday, kTwoYears,
     {"30FEB27  Never", "Note", "<*>"}, "", {}},
    {"31 April", {"31APR27  Never", "Note", "<*>"}, nullptr, kToday, kTwoYears,
     {"31APR27  Never", "Note", "<*>"}, "", {}},
    {"day 0", {"00JAN27  Never", "Note", "<*>"}, nullptr, kToday, kTwoYears,
     {"00JAN27  Never", "Note", "<*>"}, "", {}},
    {"two letters as year", {"05JANxx  Sometime", "Note", "<*>"}, nullptr, kToday, kTwoYears,
     {"05JANxx  Sometime", "Note", "<*>"}, "", {}},
    {"no month", {"05XYZ27  Sometime", "Note", "<*>"}, nullptr, kToday, kTwoYears,
     {"05XYZ27  Sometime", "Note", "<*>"}, "", {}},
    {"29 February of a leap year", {"29FEB28  Leap day", "Note", "<*>"}, nullptr, {2027, 12, 20}, kTwoYears,
     {"Note", "29FEB28  Leap day", "<*>"}, "", {{2028, 2, 29, 1, "29FEB28  Leap day"}}},
    {"29 February of another year", {"29FEB27  Leap day", "Note", "<*>"}, nullptr, {2027, 12, 20}, kTwoYears,
     {"29FEB27  Leap day", "Note", "<*>"}, "", {}},
    {"two identical lines load once", {"05JAN27  Dentist", "05JAN27  Dentist", "<*>"}, nullptr, kToday, kTwoYears,
     {"05JAN27  Dentist", "<*>"}, "", {{2027, 1, 5, 1, "05JAN27  Dentist"}, {2027, 1, 5, 2, ""}}},
    {"lines differing in case are two", {"05JAN27  Dentist", "05JAN27  DENTIST", "<*>"}, nullptr, kToday,
     kTwoYears, {"05JAN27  Dentist", "05JAN27  DENTIST", "<*>"}, "",
     {{2027, 1, 5, 1, "05JAN27  Dentist"}, {2027, 1, 5, 2, "05JAN27  DENTIST"}}},
    {"sixth entry of a day goes to the notes", {}, "schedule_sixth_entry.skd", kToday, kTwoYears,
     {"05JAN27  13:00 Six", "05JAN27  08:00 One", "05JAN27  09:00 Two", "05JAN27  10:00 Three",
      "05JAN27  11:00 Four", "05JAN27  12:00 Five", "<*>"},
     "< 05JAN27 has entries in Notes! >", {{2027, 1, 5, 5, "05JAN27  12:00 Five"}}},
    {"lines over 78 characters are cut", {}, "schedule_long_lines.skd", kToday, kTwoYears,
     {"Note " + std::string(73, 'n'), "Exactly " + std::string(70, 'e'), kLongDated, "<*>"}, "",
     {{2027, 1, 5, 1, kLongDated}}},
    {"empty lines are dropped", {}, "schedule_empty_lines.skd", kToday, kTwoYears,
     {"Note", "05JAN27  08:15 Back to work", "<*>"}, "", {}},
    {"missing end marker is reported and written", {}, "schedule_no_marker.skd", kToday, kTwoYears,
     {"Note without an end", "05JAN27  08:15 Back to work", "<*>"}, std::string(kNoMarker), {}},
    {"empty file", {}, nullptr, kToday, kTwoYears, {"<*>"}, std::string(kNoMarker), {}},
    {"a yearly line also among the notes is written once",
     {"01APR27  1", "01APR27  2", "01APR27  3", "01APR27  4", "01APR27  5", "01APR    Yearly one", "<*>"}, nullptr,
     kToday, kThreeYears,
     {"01APR    Yearly one", "01APR27  1", "01APR27  2", "01APR27  3", "01APR27  4", "01APR27  5", "<*>"}, "",
     {{2025, 4, 1, 1, "01APR    Yearly one"}, {2026, 4, 1, 1, "01APR    Yearly one"}}},
    {"a Ctrl-Z keeps the bytes after it, written after the marker",
     {"Note", "05JAN27  a", "\x1A" "05JAN27  b", "<*>"}, nullptr, kToday, kTwoYears,
     {"Note", "05JAN27  a", "<*>", "\x1A" "05JAN27  b", "<*>"}, std::string(kNoMarker),
     {{2027, 1, 5, 1, "05JAN27  a"}, {2027, 1, 5, 2, ""}}},
    {"a Ctrl-Z inside a line", {"Note", "05JAN27  a\x1A" "b", "<*>"}, nullptr, kToday, kTwoYears,
     {"Note", "05JAN27  a", "<*>", "\x1A" "b", "<*>"}, std::string(kNoMarker), {{2027, 1, 5, 1, "05JAN27  a"}}},
    {"a DOS end-of-file mark after the marker", {"Note", "<*>", "\x1A"}, nullptr, kToday, kTwoYears,
     {"Note", "<*>", "\x1A"}, "", {}},
    {"marker in mid-file stays a note", {"Note", "<*>", "Other note", "<*>"}, nullptr, kToday, kTwoYears,
     {"Note", "<*>", "Other note", "<*>"}, "", {}},
    {"last message wins", {"05JAN27  1", "05JAN27  2", "05JAN27  3", "05JAN27  4", "05JAN27  5", "05JAN27  6"},
     nullptr, kToday, kTwoYears,
     {"05JAN27  6", "05JAN27  1", "05JAN27  2", "05JAN27  3", "05JAN27  4", "05JAN27  5", "<*>"},
     std::string(kNoMarker), {}},
    {"sections: notes, then the store by date, then the marker",
     {"05JAN27  b", "Note 1", "20DEC26  a", "02JAN27  c", "Note 2", "05JAN27  d", "<*>"}, nullptr, kToday,
     kTwoYears, {"Note 1", "Note 2", "20DEC26  a", "02JAN27  c", "05JAN27  b", "05JAN27  d", "<*>"}, "", {}},
    {"lines typed in a Linux editor are UTF-8, kept as CP437; DOS lines stay as they are",
     {"Zahnarzt M\xc3\xbcller", "05JAN27  Caf\xc3\xa9 \xe2\x80\x93 2 \xe2\x82\xac", "M\x81ller as DOS wrote it",
      "\xc9\xcd\xbb box corners", kEightyUmlauts, kTypedThenStray, "<*>"},
     nullptr, kToday, kTwoYears,
     {"Zahnarzt M\x81ller", "M\x81ller as DOS wrote it", "\xc9\xcd\xbb box corners", std::string(78, '\x81'),
      "Notiz " + std::string(72, '\x84'), "05JAN27  Caf\x82 - 2 EUR", "<*>"},
     "", {{2027, 1, 5, 1, "05JAN27  Caf\x82 - 2 EUR"}}},
    {"clean file comes back unchanged", {}, "schedule_clean.skd", kToday, kTwoYears,
     {"Call the plumber about the boiler", "M\x81ller: birthday present, \x9c" "20", "05JAN30  Passport runs out",
      "02JAN26  09:00 Dentist", "14FEB    Valentine's day", "14FEB26  19:30 Dinner at Luigi's",
      "20DEC26  10:00 Christmas market", "20DEC26  15:00 Choir practice", "25DEC    Christmas Day",
      "31DEC26  23:00 New Year's Eve party", "05JAN27  08:15 Back to work", "<*>"},
     "", {{2026, 2, 14, 1, "14FEB    Valentine's day"}, {2027, 2, 14, 1, "14FEB    Valentine's day"}}},
};

class ScheduleLoadCases : public testing::TestWithParam<Case> {};

TEST_P(ScheduleLoadCases, LoadsAndSaves) {
  const Case& c = GetParam();
  Schedule schedule = MakeSchedule(c.today, c.span_answer);
  schedule.DirtyCount = 9;
  std::string said;
  const std::string saved = LoadAndSave(schedule, InputOf(c), said);
  EXPECT_EQ(EscapedLines(saved), EscapedLines(CrLfLines(c.saved)));
  EXPECT_EQ(said, c.message);
  EXPECT_EQ(schedule.DirtyCount, 0);
  ExpectHeld(schedule, c.held);
}

INSTANTIATE_TEST_SUITE_P(Rules, ScheduleLoadCases, testing::ValuesIn(kCases), testing_support::CaseName());

// Nothing of the user's file may be lost: each of these lines must be in
// the saved file (in any section).
struct KeptCase {
  const char* name;
  Today today;
  int span_answer;
  Lines input;
  std::string line;
};

void PrintTo(const KeptCase& c, std::ostream* os) {
  *os << c.name << ", today " << c.today.day << "." << c.today.month << "." << c.today.year << ", span answer "
      << c.span_answer << ", file:\n"
      << EscapedLines(CrLfLines(c.input));
}

const KeptCase kKeptCases[] = {
    // Held only under next year, a copy the save does not write.
    {"yearly entry whose day this year is full", kToday, kTwoYears,
     {"05JAN26  1", "05JAN26  2", "05JAN26  3", "05JAN26  4", "05JAN26  5", "05JAN    Birthday", "<*>"},
     "05JAN    Birthday"},
    // Held only under the leap year, which is not the current one.
    {"yearly 29 February in the year before a leap year", {2027, 6, 1}, kTwoYears,
     {"29FEB    Leap day", "<*>"}, "29FEB    Leap day"},
    {"yearly 29 February, three years, the year before a leap year", {2027, 3, 1}, kThreeYears,
     {"29FEB    Leap day", "<*>"}, "29FEB    Leap day"},
    {"yearly 29 February in a leap year", {2028, 1, 10}, kTwoYears, {"29FEB    Leap day", "<*>"},
     "29FEB    Leap day"},
    {"yearly entry whose day next year is full", kToday, kTwoYears,
     {"05JAN27  1", "05JAN27  2", "05JAN27  3", "05JAN27  4", "05JAN27  5", "05JAN    Birthday", "<*>"},
     "05JAN    Birthday"},
};

class ScheduleKeepsLines : public testing::TestWithParam<KeptCase> {};

TEST_P(ScheduleKeepsLines, LineIsSaved) {
  const KeptCase& c = GetParam();
  Schedule schedule = MakeSchedule(c.today, c.span_answer);
  const std::string saved = LoadAndSave(schedule, CrLfLines(c.input));
  EXPECT_NE(("\r\n" + saved).find("\r\n" + c.line + "\r\n"), std::string::npos) << EscapedLines(saved);
}

INSTANTIATE_TEST_SUITE_P(NothingLost, ScheduleKeepsLines, testing::ValuesIn(kKeptCases),
                         testing_support::CaseName());

Lines Numbered(std::string_view prefix, int first, int last) {
  Lines lines;
  for (int n = first; n <= last; ++n) {
    std::string number = std::to_string(n);
    if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
    lines.push_back(std::string(prefix) + number);
  }
  return lines;
}

Lines Joined(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// 600 notes: 512 fill the undated list, the other 88 are kept aside and
// written back after it, in order, at every save.
TEST(ScheduleFullNotes, EveryNoteComesBackInOrder) {
  const Lines notes = Numbered("Note ", 1, 600);
  Lines file = notes;
  file.insert(file.begin() + 550, "05JAN27  Dentist");
  file.push_back("<*>");
  const std::string expected = CrLfLines(Joined(Joined(notes, {"05JAN27  Dentist"}), {"<*>"}));

  Schedule first = MakeSchedule();
  std::string first_said;
  const std::string saved = LoadAndSave(first, CrLfLines(file), first_said);
  EXPECT_EQ(first.UndatedCount, 512);
  EXPECT_EQ(first.UndatedList[512], "Note 512");
  EXPECT_TRUE(first.KeptAside.starts_with("Note 513\r\nNote 514\r\n")) << EscapedLines(first.KeptAside);
  EXPECT_EQ(first_said, kNotesFull);
  EXPECT_EQ(SlotText(first, 2027, 1, 5, 1), "05JAN27  Dentist");
  EXPECT_EQ(EscapedLines(saved), EscapedLines(expected));

  Schedule second = MakeSchedule();
  std::string second_said;
  EXPECT_EQ(EscapedLines(LoadAndSave(second, saved, second_said)), EscapedLines(expected));
  EXPECT_EQ(second_said, kNotesFull);
}

// The lines kept aside are moved over the file's bytes already read. A
// lone LF or CR gives a kept line less room than it takes with its CR LF,
// a cut line more: whatever the line ends, every line comes back in order,
// when the undated list is full and when the load stopped for room (a pool
// of 6,100 bytes stops it after line 27, as above).
struct LineEndCase {
  const char* name;
  std::string line_end;  // after each line
  std::string last_end;  // after the marker
  size_t note_length;    // "Note 0001" padded with x to this length
  int32_t pool_bytes;
  int16_t undated;
};

void PrintTo(const LineEndCase& c, std::ostream* os) { *os << c.name; }

const LineEndCase kLineEndCases[] = {
    {"CR LF", "\r\n", "\r\n", 9, kTextPoolBytes, 512},
    {"LF", "\n", "\n", 9, kTextPoolBytes, 512},
    {"lone CR", "\r", "\r", 9, kTextPoolBytes, 512},
    {"LF, the marker unended", "\n", "", 9, kTextPoolBytes, 512},
    {"LF, every line cut", "\n", "\n", 90, kTextPoolBytes, 512},
    {"CR LF, the load stopped", "\r\n", "\r\n", 9, 6100, 27},
    {"LF, the load stopped", "\n", "\n", 9, 6100, 27},
};

class ScheduleKeptLineEnds : public testing::TestWithParam<LineEndCase> {};

TEST_P(ScheduleKeptLineEnds, EveryLineComesBackInOrder) {
  const LineEndCase& c = GetParam();
  // 6,000 lines: those with a lone LF or CR run out of room in the bytes read.
  Lines notes = Numbered("Note ", 1001, 7000);
  for (std::string& note : notes) note.resize(c.note_length, 'x');
  std::string file;
  for (const std::string& note : notes) file += note + c.line_end;
  file += "<*>" + c.last_end;
  // Filed lines are cut to 78 characters, the rest after a stop is not.
  for (size_t n = 0; n < notes.size(); ++n) {
    if (c.pool_bytes == kTextPoolBytes || n < 27) notes[n].resize(std::min(notes[n].size(), kScheduleLineLength));
  }

  Schedule schedule = MakeSchedule();
  schedule.TextPoolBytes = c.pool_bytes;
  const std::string saved = LoadAndSave(schedule, file);
  EXPECT_EQ(schedule.UndatedCount, c.undated);
  EXPECT_EQ(EscapedLines(saved), EscapedLines(CrLfLines(Joined(notes, {"<*>"}))));
}

INSTANTIATE_TEST_SUITE_P(LineEnds, ScheduleKeptLineEnds, testing::ValuesIn(kLineEndCases),
                         testing_support::CaseName());

// A text's lines as a merge counts them, sorted, and its bytes from a
// Ctrl-Z on: a merge's text with nothing else beside it.
Lines CountedLines(const std::string& text) {
  const std::string merged = MergeScheduleTexts("", text, "");
  const size_t end = std::min(merged.find('\x1A'), merged.size());
  Lines lines;
  std::string_view rest = std::string_view(merged).substr(0, end);
  for (size_t at = rest.find("\r\n"); at != std::string_view::npos; at = rest.find("\r\n")) {
    lines.emplace_back(rest.substr(0, at));
    rest.remove_prefix(at + 2);
  }
  std::sort(lines.begin(), lines.end());
  lines.push_back(merged.substr(end));
  return lines;
}

// The file as read is held as the tables' lines and the lines kept aside,
// not as its bytes: a save merges from the same lines (the end marker, empty
// lines and cuts as the merge takes them) and tells the same file from
// another; the bytes only where lines were read as UTF-8.
struct AsReadCase {
  const char* name;
  std::string file;
  int32_t pool_bytes;
};

void PrintTo(const AsReadCase& c, std::ostream* os) { *os << c.name; }

std::string Notes(int first, int last, std::string_view end, size_t length = 9) {
  std::string text;
  for (std::string note : Numbered("Note ", first, last)) text += note.append(length - std::min(length, note.size()), 'x') + std::string(end);
  return text;
}

const AsReadCase kAsReadCases[] = {
    {"dated lines, notes, duplicates, empty lines, a long line, a note <*>, a Ctrl-Z tail",
     "05JAN27  Dentist\r\n05JAN27  Dentist\r\n\r\nA note\n<*>\n" + std::string(90, 'L') +
         "\r\n05JAN  Yearly\r\n<*>\r\n\x1A tail\r\n",
     kTextPoolBytes},
    {"no end marker", "05JAN27  Dentist\r\nA note\r\n", kTextPoolBytes},
    {"notes past the list's room, the marker kept aside", Notes(1, 600, "\r\n") + "<*>\r\n", kTextPoolBytes},
    {"notes past the list's room, lone LF, long lines", Notes(1, 600, "\n", 90) + "<*>", kTextPoolBytes},
    {"the load stopped, the rest with long lines and a note <*>",
     Notes(1, 40, "\n", 90) + "<*>\n" + Notes(41, 60, "\n") + "<*>\n", 6100},
    {"the load stopped at the marker", Notes(1, 26, "\r\n") + "<*>\r\n\r\n", 6100},
    {"the load stopped at a note <*>", Notes(1, 26, "\r\n") + "<*>\r\n" + Notes(27, 40, "\r\n") + "<*>\r\n", 6100},
    {"a line typed as UTF-8", "05JAN27  Zahnarzt M\xC3\xBCller\r\nA note\r\n<*>\r\n", kTextPoolBytes},
};

class ScheduleAsRead : public testing::TestWithParam<AsReadCase> {};

TEST_P(ScheduleAsRead, SaveComparesWithTheLinesOfTheFile) {
  const AsReadCase& c = GetParam();
  Schedule schedule = MakeSchedule();
  schedule.TextPoolBytes = c.pool_bytes;
  ReadScheduleText(schedule, c.file);
  EXPECT_EQ(CountedLines(DiskText(schedule)), CountedLines(c.file));
  EXPECT_TRUE(IsDiskFile(schedule, c.file));
  std::string other = c.file;
  other[0] = other[0] == '0' ? '1' : '0';
  EXPECT_FALSE(IsDiskFile(schedule, other));

  // Written since: the file written is the one compared with.
  PlaceLine(schedule, "Mine", PlaceMode::kLoad);
  const std::string written = ScheduleText(schedule);
  NoteWritten(schedule, written);
  EXPECT_EQ(CountedLines(DiskText(schedule)), CountedLines(written));
  EXPECT_TRUE(IsDiskFile(schedule, written));
  EXPECT_FALSE(IsDiskFile(schedule, c.file));
}

INSTANTIATE_TEST_SUITE_P(Files, ScheduleAsRead, testing::ValuesIn(kAsReadCases), testing_support::CaseName());

// The save writes its parts one after the other, the lines kept aside as
// they are held: the file is the text of the save.
TEST(ScheduleFullNotes, SavedFileIsTheSaveText) {
  Lines file = Numbered("Note ", 1, 600);
  file.insert(file.begin() + 550, "05JAN27  Dentist");
  file.push_back("<*>");
  Schedule schedule = MakeSchedule();
  ReadScheduleText(schedule, CrLfLines(file));
  ASSERT_FALSE(schedule.KeptAside.empty());
  // A Dos makes its C: root the working directory: it comes back after.
  const testing_support::KeepWorkingDirectory cwd;
  testing_support::TempDir dir;
  const Dos dos(("C=" + dir.path().string()).c_str());
  ASSERT_EQ(WriteSchedule(dos, schedule).outcome, SaveOutcome::kWritten);
  EXPECT_EQ(EscapedLines(testing_support::ReadHostFile(dir.path() / "QELCLDR.SKD")),
            EscapedLines(ScheduleText(schedule)));
}

// The list is full when the marker comes: it is still taken as the end.
TEST(ScheduleFullNotes, MarkerAfterAFullListIsNotDoubled) {
  Lines file = Numbered("Note ", 1, 512);
  file.push_back("One more");
  file.push_back("<*>");
  Schedule schedule = MakeSchedule();
  std::string said;
  const std::string saved = LoadAndSave(schedule, CrLfLines(file), said);
  EXPECT_EQ(EscapedLines(saved), EscapedLines(CrLfLines(file)));
  EXPECT_EQ(schedule.KeptAside, "One more\r\n");
  EXPECT_EQ(said, kNotesFull);
}

// The list full with a "<*>" note as its last line: the end marker is the
// one kept aside after it, and the note keeps its place at every save.
TEST(ScheduleFullNotes, AMarkerNoteEndingTheListStaysANote) {
  const struct {
    const char* name;
    Lines after;  // after Note 001 to Note 511 and the "<*>" note
    Lines saved_after;
  } cases[] = {
      {"the end marker after a line kept aside", {"Kept", "05JAN27  Dentist", "<*>"},
       {"Kept", "05JAN27  Dentist", "<*>"}},
      {"no end marker: one is written", {"Kept", "05JAN27  Dentist"}, {"Kept", "05JAN27  Dentist", "<*>"}},
      {"the end marker right after it", {"<*>"}, {"<*>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Lines list = Joined(Numbered("Note ", 1, 511), {"<*>"});
    const std::string expected = CrLfLines(Joined(list, c.saved_after));
    Schedule first = MakeSchedule();
    const std::string saved = LoadAndSave(first, CrLfLines(Joined(list, c.after)));
    EXPECT_EQ(first.UndatedCount, 512);
    EXPECT_EQ(first.UndatedList[512], "<*>");
    EXPECT_EQ(EscapedLines(saved), EscapedLines(expected));
    Schedule second = MakeSchedule();
    EXPECT_EQ(EscapedLines(LoadAndSave(second, saved)), EscapedLines(expected));
  }
}

// A pool of 6,100 bytes: space available is measured at lines 1, 27, 53,
// ...; at line 27 the 27 notes of 10 bytes each (or 26 and a marker) leave
// less than 3,000, so the load stops after line 27 and the rest is kept
// aside as it stands.
struct PoolCase {
  const char* name;
  int notes;  // "Note 001", "Note 002", ... first
  Lines tail;
  int16_t undated;
  std::string kept_aside;
  Lines saved_tail;
  std::string message;
};

void PrintTo(const PoolCase& c, std::ostream* os) {
  *os << c.name << ", " << c.notes << " notes then:\n" << EscapedLines(CrLfLines(c.tail));
}

const std::string kWideLine = "Wide " + std::string(80, 'w');

const PoolCase kPoolCases[] = {
    {"rest kept aside unchanged", 27,
     {"05JAN27  Dentist", "", "Note 028", kWideLine, "05JAN30  Passport", "<*>"}, 27,
     "05JAN27  Dentist\r\nNote 028\r\n" + kWideLine + "\r\n05JAN30  Passport\r\n",
     {"05JAN27  Dentist", "Note 028", kWideLine, "05JAN30  Passport", "<*>"}, std::string(kTooBig)},
    {"marker in the rest stays", 27, {"<*>", "Note 028", "<*>"}, 27, "<*>\r\nNote 028\r\n",
     {"<*>", "Note 028", "<*>"}, std::string(kTooBig)},
    {"rest without a marker", 27, {"Note 028"}, 27, "Note 028\r\n", {"Note 028", "<*>"}, std::string(kNoMarker)},
    {"only the marker after the stop", 27, {"<*>"}, 27, "", {"<*>"}, std::string(kTooBig)},
    {"marker before the last one stays", 27, {"Note 028", "<*>", "<*>"}, 27, "Note 028\r\n<*>\r\n",
     {"Note 028", "<*>", "<*>"}, std::string(kTooBig)},
    // The 27th line, the last one filed, is a marker in mid-file.
    {"marker filed just before the stop stays", 26, {"<*>", "Note 028", "<*>"}, 27, "Note 028\r\n",
     {"<*>", "Note 028", "<*>"}, std::string(kTooBig)},
};

class SchedulePoolStop : public testing::TestWithParam<PoolCase> {};

TEST_P(SchedulePoolStop, KeepsTheRest) {
  const PoolCase& c = GetParam();
  const Lines notes = Numbered("Note ", 1, c.notes);
  Schedule schedule = MakeSchedule();
  schedule.TextPoolBytes = 6100;
  std::string said;
  const std::string saved = LoadAndSave(schedule, CrLfLines(Joined(notes, c.tail)), said);
  EXPECT_EQ(schedule.UndatedCount, c.undated);
  EXPECT_EQ(EscapedLines(schedule.KeptAside), EscapedLines(c.kept_aside));
  EXPECT_EQ(said, c.message);
  EXPECT_EQ(EscapedLines(saved), EscapedLines(CrLfLines(Joined(notes, c.saved_tail))));
}

INSTANTIATE_TEST_SUITE_P(Pool, SchedulePoolStop, testing::ValuesIn(kPoolCases), testing_support::CaseName());

// The dated lines before the stop are in the store, those after it kept
// aside in the first section.
TEST(SchedulePoolStop, DatedLinesBeforeTheStopAreHeld) {
  Lines file = Numbered("05JAN27  Line ", 1, 3);
  file = Joined(file, Numbered("Note ", 4, 27));
  file = Joined(file, {"06JAN27  After", "<*>"});
  Schedule schedule = MakeSchedule();
  schedule.TextPoolBytes = 6100;
  const std::string saved = LoadAndSave(schedule, CrLfLines(file));
  EXPECT_EQ(SlotText(schedule, 2027, 1, 5, 3), "05JAN27  Line 003");
  EXPECT_EQ(SlotText(schedule, 2027, 1, 6, 1), "");
  const Lines expected = Joined(Joined(Numbered("Note ", 4, 27), {"06JAN27  After"}),
                                Joined(Numbered("05JAN27  Line ", 1, 3), {"<*>"}));
  EXPECT_EQ(EscapedLines(saved), EscapedLines(CrLfLines(expected)));
}

// "05JAN27": the date prefix in our own words.
std::string DatePrefix(int day, int month, int year) {
  static constexpr std::string_view kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
  std::string prefix = (day < 10 ? "0" : "") + std::to_string(day) + std::string(kMonths.substr(3 * (month - 1), 3));
  return prefix + (year % 100 < 10 ? "0" : "") + std::to_string(year % 100);
}

int DaysIn(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && year % 4 == 0 ? 29 : kDays[month - 1];
}

// The default pool holds any real file whole: 100,000 lines of 78
// characters, five on every day of a four-year span, 512 notes and the
// rest kept aside, come back byte for byte (the file is already in the
// order a save writes).
TEST(SchedulePoolStop, HundredThousandLinesLoadWhole) {
  const std::string text(70, 'x');
  Lines dated;
  for (int year = 2025; year <= 2028; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= DaysIn(month, year); ++day) {
        for (int slot = 1; slot <= 5; ++slot) dated.push_back(DatePrefix(day, month, year) + std::to_string(slot) + text);
      }
    }
  }
  Lines file;
  for (int n = 1; file.size() + dated.size() < 99'999; ++n) {
    const std::string number = std::to_string(n);
    file.push_back("Note " + std::string(73 - number.size(), '.') + number);
  }
  file = Joined(Joined(file, dated), {"<*>"});
  ASSERT_EQ(file.size(), 100'000u);

  Schedule schedule = MakeSchedule(kToday, 4);
  const std::string bytes = CrLfLines(file);
  std::string said;
  const std::string saved = LoadAndSave(schedule, bytes, said);
  EXPECT_EQ(said, kNotesFull);
  EXPECT_EQ(SlotText(schedule, 2028, 12, 31, 5), "31DEC285" + text);
  EXPECT_TRUE(saved == bytes) << "saved " << saved.size() << " bytes of " << bytes.size();
}

// The progress row is refreshed at the 1st, 27th, 53rd ... line filed.
TEST(ScheduleProgress, EveryTwentySixLines) {
  Lines file = Numbered("Note ", 1, 60);
  std::vector<int32_t> entries;
  std::vector<int32_t> spaces;
  Schedule schedule = MakeSchedule();
  schedule.TextPoolBytes = 10'000;
  ReadScheduleText(schedule, CrLfLines(file), [&](int32_t entry, int32_t space) {
    entries.push_back(entry);
    spaces.push_back(space);
  });
  EXPECT_EQ(entries, (std::vector<int32_t>{1, 27, 53}));
  // 10,000 less the reserve of 3,000 less 10 bytes a note.
  EXPECT_EQ(spaces, (std::vector<int32_t>{6990, 6730, 6470}));
}

// The schedule qelmenu --new writes and the package ships: a yearly line
// has its text from column 10 like every other dated line, where the day
// display shows it (from column 9 the week display).
TEST(StarterSchedule, DatedLinesHaveTheirTextFromColumnTen) {
  const std::string bytes = testing_support::ReadHostFile(std::string(QEL_SOURCE_DIR) + "/data/QELCLDR.SKD");
  int dated = 0;
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = bytes.find("\r\n", at);
    const std::string line = bytes.substr(at, end - at);
    at = end + 2;
    if (!DateOfEntry(line, 2026)) continue;
    ++dated;
    EXPECT_EQ(line.substr(7, 2), "  ") << line;
    EXPECT_GT(line.size(), 9u) << line;
    EXPECT_NE(line[9], ' ') << line;
  }
  EXPECT_GT(dated, 0);
}

}  // namespace
}  // namespace qel
