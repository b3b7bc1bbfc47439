// What a sync reads and writes besides its decisions: the state file
// read back as written and refused when it is not one; the vdir's items
// listed, written and deleted; a line taken out of the schedule; the items
// made of a line read back as that line.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "calendar/schedule.h"
#include "calendar/schedule_file.h"
#include "calendar/ics/sync_items.h"
#include "calendar/ics/sync_schedule.h"
#include "calendar/ics/sync_state.h"
#include "calendar/ics/vdir.h"
#include "platform/dos/dos.h"
#include "tests/support/temp_dir.h"

namespace qel {
namespace {

using testing_support::ReadHostFile;
using testing_support::TempDir;
using testing_support::WriteHostFile;

// Checks the parts a sync is built from, one at a time and without PlanSync. The state goes
// through its text form and back, items go through a real directory, and lines are taken out of a
// Schedule built by ScheduleOf. ItemOfLine, ItemReader and EditSeries are checked against each
// other: what one writes, the reader must turn back into the same lines. The occurrence key in a
// SyncLine joins a line to its date in a series and is empty for single lines. SameRecords
// compares records field by field, with the hash besides SameFile.
bool SameRecords(const std::vector<SyncRecord>& a, const std::vector<SyncRecord>& b) {
  // Checked first, as the loop indexes `b` by the size of `a`.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const ItemStamp& x = a[i].stamp;
    const ItemStamp& y = b[i].stamp;
    if (a[i].name != b[i].name || a[i].uid != b[i].uid || a[i].lines != b[i].lines || a[i].series != b[i].series ||
        !x.SameFile(y) || x.hash != y.hash) {
      return false;
    }
  }
  return true;
}

TEST(SyncState, ReadBackAsWritten) {
  // The values are those a text format easily loses: blanks in the directory, file name and UID,
  // blanks at both ends of a line, a negative number, a hash with all 64 bits set, a CP437 byte,
  // and a record with neither UID nor lines.
  const SyncState state{
      "/home/me/cal dir",
      {{"a b.ics", "uid with blanks@host", {214, -5, 99, 0xFFFFFFFFFFFFFFFFULL}, {{"  JAN27  no day ", ""}}, false},
       {"choir.ics", "choir", {1, 1797849668969599944LL, 2, 0},
        {{"05JAN27  17:00 Choir", "20270105T170000"}, {"Weekly from 05JAN27: \xB0", ""}}, true},
       {"empty.ics", "", {}, {}, false}},
      2026};
  SyncState read;
  ASSERT_TRUE(ReadSyncStateText(SyncStateText(state), read));
  EXPECT_EQ(read.vdir, state.vdir);
  EXPECT_EQ(read.year, 2026);
  EXPECT_TRUE(SameRecords(read.records, state.records));
}

TEST(SyncState, TextThatIsNoStateIsRefused) {
  // A text known to be good, from which the loop makes one cut short by a single byte and one with
  // a surplus line. A state file whose writing broke off must not pass for a whole one.
  const std::string whole = SyncStateText({"/v", {{"x.ics", "x", {1, 2, 3, 4}, {{"*note", ""}}, false}}});
  for (const std::string& text : {std::string("BEGIN:VCALENDAR\n"), whole.substr(0, whole.size() - 1),
                                  whole + "surprise field\n", std::string("QELCLDR.SYN 1\nline *orphan\n"),
                                  std::string("QELCLDR.SYN 1\nitem 1 2 3 zz single\n"),
                                  std::string("QELCLDR.SYN 1\nyear 20x6\n"), std::string()}) {
    // Starts with one record in it, so the check below proves that a refused text empties the
    // records and does not merely leave them alone.
    SyncState read{"left", {{}}};
    EXPECT_FALSE(ReadSyncStateText(text, read)) << text;
    EXPECT_TRUE(read.records.empty());
  }
}

// Works on a real directory. Only a.ics and b.ics may be listed; the hidden file, the temporary
// one, the text file and the directory named like an item must all be passed over.
TEST(Vdir, ItemsListedWrittenAndDeleted) {
  TempDir dir;
  const std::string path = dir.path().string();
  WriteHostFile(dir.path() / "b.ics", "B");
  WriteHostFile(dir.path() / ".hidden.ics", "H");
  WriteHostFile(dir.path() / ".qel-1-0.tmp", "T");
  WriteHostFile(dir.path() / "notes.txt", "N");
  std::filesystem::create_directory(dir.path() / "sub.ics");
  ItemStamp written;
  ASSERT_EQ(WriteVdirItem(path, "a.ics", "BEGIN:VCALENDAR", written), kDosOk);
  std::vector<VdirEntry> entries;
  ASSERT_EQ(ListVdir(path, entries), kDosOk);
  ASSERT_EQ(entries.size(), 2u);
  // b.ics was created first, so this order shows that the list is sorted by name.
  EXPECT_EQ(entries[0].name, "a.ics");
  EXPECT_EQ(entries[1].name, "b.ics");
  // The stamp given back by the write has to match the one listed later. Otherwise a sync would
  // take its own writes for changes made on the other side.
  EXPECT_TRUE(entries[0].stamp.SameFile(written));
  std::string bytes;
  ItemStamp read;
  ASSERT_EQ(ReadVdirItem(path, "a.ics", bytes, read), kDosOk);
  EXPECT_EQ(bytes, "BEGIN:VCALENDAR");
  EXPECT_EQ(read.hash, written.hash);
  EXPECT_EQ(DeleteVdirItem(path, "a.ics"), kDosOk);
  // Deleting twice has to succeed, since a sync that was stopped and run again may meet a deletion
  // already done.
  EXPECT_EQ(DeleteVdirItem(path, "a.ics"), kDosOk) << "an item already gone";
  EXPECT_EQ(FlushVdir(path), kDosOk);
  ASSERT_EQ(ListVdir(path, entries), kDosOk);
  // The same vector is passed again: one entry shows that the list is replaced, not added to.
  EXPECT_EQ(entries.size(), 1u);
  // A directory that is not there gives an error and not an empty list, which would look like
  // every item having been deleted.
  EXPECT_EQ(ListVdir(path + "/none", entries), kDosPathNotFound);
  // In turn: a path leading out of the directory, no .ics ending, a hidden name, a slash inside,
  // and a control character.
  for (const char* name : {"../x.ics", "x", ".x.ics", "a/b.ics", "x\n.ics"}) EXPECT_FALSE(UsableItemName(name)) << name;
}

// The month and the span are set before CreateStore, and the store exists before the text is read
// into it. The date is the one the ItemReaders below are given, 21 December 2026.
Schedule ScheduleOf(const std::string& text) {
  Schedule schedule;
  schedule.CurrentMonth = 12;
  SetSpan(schedule, 4);
  CreateStore(schedule, 2026, 12, 21);
  ReadScheduleText(schedule, text);
  return schedule;
}

TEST(SyncSchedule, LinesTakenOut) {
  // A yearly line held under every year, a note twice, a dated line outside
  // the years kept (in the notes), a sixth entry of a day (kept aside).
  std::string text = "*Milk\r\n*Milk\r\n05JAN19  Old\r\n25DEC    Christmas\r\n";
  // Five entries fill 05JAN27, so the sixth, placed below, finds no room there.
  for (int i = 1; i <= 5; ++i) text += "05JAN27  Entry " + std::to_string(i) + "\r\n";
  text += "<*>\r\n";
  Schedule schedule = ScheduleOf(text);
  PlaceLine(schedule, "05JAN27  Entry 6", PlaceMode::kImport);
  // StoreHolds answers for lines filed under a day only. The 2019 line and the note are in the
  // schedule too, but among the notes, so it says no to them.
  EXPECT_TRUE(StoreHolds(schedule, "25DEC    Christmas"));
  EXPECT_TRUE(StoreHolds(schedule, "05JAN27  Entry 3"));
  EXPECT_FALSE(StoreHolds(schedule, "05JAN19  Old"));
  EXPECT_FALSE(StoreHolds(schedule, "*Milk"));
  // Removal reaches both places and takes one copy of a note: of two "*Milk" one stays. The yearly
  // line goes from all its years in one call, as the final list shows.
  for (const char* line : {"*Milk", "25DEC    Christmas", "05JAN19  Old", "05JAN27  Entry 6", "05JAN27  Entry 2"}) {
    EXPECT_TRUE(RemoveScheduleLine(schedule, line)) << line;
  }
  EXPECT_FALSE(RemoveScheduleLine(schedule, "*Bread"));
  EXPECT_EQ(ScheduleLines(schedule),
            (std::vector<std::string>{"*Milk", "05JAN27  Entry 1", "05JAN27  Entry 3", "05JAN27  Entry 4",
                                      "05JAN27  Entry 5"}));
}

TEST(SyncItems, AnItemOfALineReadsBackAsThatLine) {
  const ItemReader reader(2026, 12, 21);
  // The kinds of line differ in what an item must carry: all day, timed, yearly, a note with and
  // without its star, CP437 bytes, and 29FEB, a day that 2026 does not have.
  for (const std::string line : {"05JAN27  Dentist", "21DEC26  10:00 Staff meeting", "25DEC    Christmas",
                                 "*Buy milk", "Caf\x82 au lait \xB0 note", "29FEB    Leap day"}) {
    const ItemLines item = reader.Read(ItemOfLine(line, "uid-1", 2026));
    EXPECT_TRUE(item.parsed) << line;
    EXPECT_EQ(item.uid, "uid-1") << line;
    ASSERT_EQ(item.lines.size(), 1u) << line;
    EXPECT_EQ(item.lines[0].text, line);
    // Also true of the yearly lines: they come back as one line that recurs, not as a series of
    // dated ones.
    EXPECT_FALSE(item.series) << line;
  }
  // Text that cannot be parsed is told apart from an item that parses but gives no lines.
  EXPECT_FALSE(reader.Read("not iCalendar at all").parsed);
}

// Local time in the zone of the items below for as long as it lives.
class ZoneOfTheItems {
 public:
  ZoneOfTheItems() {
    // Copied into a string at once, since the pointer from getenv may no longer hold after the
    // setenv below.
    if (const char* zone = std::getenv("TZ")) before_ = zone;
    setenv("TZ", "Europe/Berlin", 1);
    // Makes the C library take up the new TZ; the destructor needs the same call after putting the
    // old value back.
    tzset();
  }
  ~ZoneOfTheItems() {
    if (before_) {
      setenv("TZ", before_->c_str(), 1);
    } else {
      // TZ was not set before, so it is removed again. Setting it to an empty string would mean
      // UTC instead of the system's zone.
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> before_;
};

TEST(SyncItems, SeriesReadAndEditedWithAnOverrideAndAnException) {
  const ZoneOfTheItems zone;
  const std::string weekly =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\nUID:choir\r\n"
      "DTSTAMP:20261220T090000Z\r\nDTSTART;TZID=Europe/Berlin:20270105T170000\r\nRRULE:FREQ=WEEKLY;COUNT=4\r\n"
      "SUMMARY:Choir\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
  const ItemReader reader(2026, 12, 21);
  // COUNT=4 gives four Tuesdays from 05JAN27. The lines show local time, while the keys are in
  // UTC: 17:00 in Berlin in winter is 160000Z.
  const ItemLines series = reader.Read(weekly);
  EXPECT_TRUE(series.series);
  const std::vector<SyncLine> occurrences = {{"05JAN27  17:00 Choir", "20270105T160000Z"},
                                             {"12JAN27  17:00 Choir", "20270112T160000Z"},
                                             {"19JAN27  17:00 Choir", "20270119T160000Z"},
                                             {"26JAN27  17:00 Choir", "20270126T160000Z"}};
  ASSERT_EQ(series.lines, occurrences);

  std::string edited;
  // The second date is given a new line and the third is taken out, so both kinds of edit go
  // through one call.
  ASSERT_TRUE(EditSeries(weekly, {{occurrences[1].occurrence, "12JAN27  18:00 Choir in the church"}},
                         {occurrences[2].occurrence}, 2026, edited));
  // Written as the phone wrote its start, in its zone.
  EXPECT_NE(edited.find("EXDATE;TZID=Europe/Berlin:20270119T170000"), std::string::npos) << edited;
  // Names the start the rule gives, 17:00, though the override itself is at 18:00; a reader finds
  // the date to replace by it.
  EXPECT_NE(edited.find("RECURRENCE-ID;TZID=Europe/Berlin:20270112T170000"), std::string::npos) << edited;
  size_t uids = 0;
  for (size_t at = edited.find("UID:choir\r\n"); at != std::string::npos; at = edited.find("UID:choir\r\n", at + 1)) ++uids;
  EXPECT_EQ(uids, 2u) << "the series and its override";
  // Three lines are left of four. The moved one keeps the key 160000Z of its original start, so a
  // later edit still finds it.
  const std::vector<SyncLine> after = {occurrences[0], {"12JAN27  18:00 Choir in the church", "20270112T160000Z"},
                                       occurrences[3]};
  EXPECT_EQ(reader.Read(edited).lines, after);

  std::string again;
  // Edits the text already edited once. A second override for the same key must take the place of
  // the first and not stand beside it.
  ASSERT_TRUE(EditSeries(edited, {{occurrences[1].occurrence, "12JAN27  19:00 Choir"}}, {}, 2026, again));
  EXPECT_EQ(again.find("Choir in the church"), std::string::npos) << "the old override is replaced";
  EXPECT_EQ(reader.Read(again).lines[1], (SyncLine{"12JAN27  19:00 Choir", "20270112T160000Z"}));
  // An item without a rule has no occurrences to take out, so the call reports failure.
  EXPECT_FALSE(EditSeries(ItemOfLine("05JAN27  Dentist", "d", 2026), {}, {"20270105"}, 2026, again));
}

TEST(SyncItems, TheDaysOfAnEventThatDoesNotRepeatAreSingleLines) {
  const std::string ski =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\nUID:ski\r\n"
      "DTSTAMP:20261220T090000Z\r\nDTSTART;VALUE=DATE:20270208\r\nDTEND;VALUE=DATE:20270211\r\n"
      "SUMMARY:Ski holiday\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
  // DTEND is exclusive in iCalendar: 8 to 11 February gives the 8th, 9th and 10th. Without a rule
  // the lines have no occurrence keys, and the item is no series although it gives several lines.
  const ItemLines item = ItemReader(2026, 12, 21).Read(ski);
  EXPECT_FALSE(item.series);
  EXPECT_EQ(item.lines, (std::vector<SyncLine>{{"08FEB27  Ski holiday", ""}, {"09FEB27  Ski holiday", ""},
                                               {"10FEB27  Ski holiday", ""}}));
}

}  // namespace
}  // namespace qel
