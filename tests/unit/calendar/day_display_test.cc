// The calendar's day display on the scripted console: the day's lines out
// of the store and the undated list, sorted, and put back on every way
// out; edits through Tab; paging by days and past the span; S; more than
// ten lines; a put-back with the undated list full; the clock, the hooks
// and clicks; a whole-file write while the lines are out.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calendar/calendar_run.h"
#include "calendar/day_display.h"
#include "calendar/month_loop.h"
#include "calendar/schedule.h"
#include "calendar/schedule_save.h"
#include "platform/machine/scripted_console.h"
#include "tests/support/byte_printers.h"
#include "tests/support/calendar_rig.h"
#include "tests/support/virtual_time.h"

namespace qel {
namespace {

using test::kSecond;
// Longer than a flashed message with its alarm, so the next key is not taken by it.
constexpr int64_t kAfterFlash = 30 * kSecond;

// EGA default attributes of the colour entries.
constexpr uint8_t kMenuAttr = 0x1B;       // 1 Menu displays: the frame, other days' header
constexpr uint8_t kPromptsAttr = 0x30;    // 2 Prompts/Messages: the cursor row, the footer
constexpr uint8_t kBlockAttr = 0x20;      // 3 Block displays: the edited line
constexpr uint8_t kTextAttr = 0x57;       // 4 Display of text: the other rows
constexpr uint8_t kErrorAttr = 0x4E;      // 5 Error displays: messages
constexpr uint8_t kFooterAttr = 0x60;     // 6 Footer prompts: row 24
constexpr uint8_t kHighlightAttr = 0x1E;  // 7 Highlight color: today's header, the clock

// An empty row is compared over its full width, columns 5 to 73, so remains of a longer line shown
// there before would fail the test.
const std::string kBlank69(69, ' ');


// The calendar started with a span argument (three years, 2025-2027,
// unless told) on Sunday 20 December 2026 at 10:00, then the day display
// entered with keys and clicks queued one second apart. The screen as it
// stood when each key arrived is kept.
struct DayRig : testing_support::CalendarFixture<DayRig> {
  // The hook holds `this`, so the rig has to stay where it was built. It is set before the
  // calendar starts, and a test that assigns its own on_key replaces it: `seen` then stays empty
  // unless the new hook fills it.
  explicit DayRig(const std::vector<std::string>& lines = {}, const char* span = "3", bool mouse = false)
      : CalendarFixture(ScheduleOf(lines), mouse) {
    console.on_key = [this] { seen.push_back(PageDump(pc.video, 0)); };
    StartCalendar(run, span);
  }

  // The cursor row's line replaced by the text typed.
  DayRig& Retype(const std::string& text) {
    // Home and then Ctrl-End clear the whole field, the date prefix included, so the text typed
    // has to bring its own date. With an empty text the line is entered blank, which deletes it.
    Keys({"Tab", "Home", "Ctrl-End"});
    if (!text.empty()) Type(text);
    return Key("Enter");
  }

  // This returns when a queued key or click leaves the display, so input must be queued before the
  // call and the last of it has to be one that leaves.
  void Show(int16_t year, int16_t month, int16_t day) {
    run.selected_date = {year, month, day, 1};
    ShowDayDisplay(run);
  }

  // Slots count from 1 but the vector from 0, so Slots(...)[0] is slot 1. An empty slot gives an
  // empty string, and the result has kSlotsPerDay elements however few lines the day has.
  std::vector<std::string> Slots(int year, int month, int day) const {
    std::vector<std::string> slots;
    for (int slot = 1; slot <= kSlotsPerDay; ++slot) slots.push_back(SlotText(run.schedule, year, month, day, slot));
    return slots;
  }
  // Text of the screen kept when key `key` (from 0) arrived.
  std::string SeenText(size_t key, int row, int column, int length) const {
    // The dump holds two bytes for a screen cell, the character first, in rows of 80 cells. Row
    // 24, column 1 is thus at byte 23 * 80 * 2 = 3680. A key that did not arrive makes at() throw,
    // which fails the test instead of reading past the end.
    std::string text;
    for (int i = 0; i < length; ++i) text += seen.at(key)[static_cast<size_t>(((row - 1) * 80 + column - 1 + i) * 2)];
    return text;
  }
  // A day-list row as shown: the text after the date prefix, 69 wide.
  static std::string Shown(const std::string& text) { return text + std::string(69 - text.size(), ' '); }

  std::vector<std::string> seen;  // PageDump when each key arrived
};

// Three lines come from the store and two from the undated list, and they end up in one sorted
// list. The five of them just fill the day's slots when they go back, so the undated list gets
// none.
TEST(DayDisplay, StoreEntriesAndNotesListedSortedThenStoredInSortOrder) {
  // "Placeholder" is the second undated line. It only reserves the place that StoreUndated
  // overwrites below, since a dated line loaded from the file would go to a free slot of its day
  // instead.
  DayRig rig({"Call the plumber", "Placeholder", "22DEC26  Delta", "Buy stamps", "22DEC26  Alpha", "22DEC26  Charlie"});
  // Dated lines of the day in the undated list, as a load leaves them when
  // the day was full.
  StoreUndated(rig.run.schedule, 2, "22DEC26  Bravo");
  rig.AddNote("22DEC26  Echo");
  ASSERT_EQ(rig.Notes(),
            (std::vector<std::string>{"Call the plumber", "22DEC26  Bravo", "Buy stamps", "22DEC26  Echo"}));
  rig.Key("Esc").Show(2026, 12, 22);

  // Line n of the list stands on screen row 2n + 2, so the five lines are on rows 4, 6, 8, 10 and
  // 12, and row 14 is the first empty one. The rows leave out the date prefix, which row 24 shows
  // for the cursor row's line.
  EXPECT_EQ(rig.Text(4, 5, 69), DayRig::Shown("Alpha"));
  EXPECT_EQ(rig.Text(6, 5, 69), DayRig::Shown("Bravo"));
  EXPECT_EQ(rig.Text(8, 5, 69), DayRig::Shown("Charlie"));
  EXPECT_EQ(rig.Text(10, 5, 69), DayRig::Shown("Delta"));
  EXPECT_EQ(rig.Text(12, 5, 69), DayRig::Shown("Echo"));
  EXPECT_EQ(rig.Text(14, 5, 69), kBlank69);
  EXPECT_EQ(rig.Attr(4, 5), kPromptsAttr) << "the cursor row";
  EXPECT_EQ(rig.Attr(6, 73), kTextAttr);
  EXPECT_EQ(rig.Text(24, 1, 80), " 22DEC26  Alpha " + std::string(64, ' '));
  EXPECT_EQ(rig.Attr(24, 80), kFooterAttr);

  EXPECT_EQ(rig.Slots(2026, 12, 22), (std::vector<std::string>{"22DEC26  Alpha", "22DEC26  Bravo", "22DEC26  Charlie",
                                                               "22DEC26  Delta", "22DEC26  Echo"}));
  // The places of Bravo and Echo are emptied, not removed, so the notes after them keep their
  // numbers.
  EXPECT_EQ(rig.Notes(), (std::vector<std::string>{"Call the plumber", "", "Buy stamps", ""}));
}

// A yearly entry has blanks where the year would be. A blank comes before a digit in character
// order, so "22DEC    " precedes "22DEC26  ", and two-digit hours put 08:30 before 14:00.
TEST(DayDisplay, YearlyEntryFirstThenTimesInOrder) {
  DayRig rig({"22DEC26  14:00 Team meeting", "22DEC    Anniversary", "22DEC26  08:30 Breakfast"});
  rig.Key("Esc").Show(2026, 12, 22);
  EXPECT_EQ(rig.Text(4, 5, 69), DayRig::Shown("Anniversary"));
  EXPECT_EQ(rig.Text(6, 5, 69), DayRig::Shown("08:30 Breakfast"));
  EXPECT_EQ(rig.Text(8, 5, 69), DayRig::Shown("14:00 Team meeting"));
  EXPECT_EQ(rig.Slots(2026, 12, 22),
            (std::vector<std::string>{"22DEC    Anniversary", "22DEC26  08:30 Breakfast", "22DEC26  14:00 Team meeting",
                                      "", ""}));
  // The other years' copies of the yearly entry stay where they were.
  EXPECT_EQ(rig.Slots(2027, 12, 22), (std::vector<std::string>{"22DEC    Anniversary", "", "", "", ""}));
  // The day's three lines fit its five slots, so nothing may have spilled into the undated list on
  // the way back.
  EXPECT_EQ(rig.run.schedule.UndatedCount, 0);
}

// The five stored lines and the yearly note make six, one more than the day has slots. The note
// sorts first and takes slot 1, which pushes E store out to the undated list.
TEST(DayDisplay, YearlyNoteKeepsItsCopyInNotesWhenTheStoreGaveFive) {
  DayRig rig({"22DEC26  A store", "22DEC26  B store", "22DEC26  C store", "22DEC26  D store", "22DEC26  E store"});
  rig.AddNote("22DEC    Yearly note");
  rig.Key("Esc").Show(2026, 12, 22);
  EXPECT_EQ(rig.Text(4, 5, 69), DayRig::Shown("Yearly note"));
  EXPECT_EQ(rig.Text(14, 5, 69), DayRig::Shown("E store"));
  EXPECT_EQ(rig.Slots(2026, 12, 22), (std::vector<std::string>{"22DEC    Yearly note", "22DEC26  A store",
                                                               "22DEC26  B store", "22DEC26  C store",
                                                               "22DEC26  D store"}));
  // The copy left in place is not a free line, so the sixth line goes after it.
  EXPECT_EQ(rig.Notes(), (std::vector<std::string>{"22DEC    Yearly note", "22DEC26  E store"}));
}

// One copy comes from the store and one from the undated list. Both are taken out but the list
// holds the text once, so one line goes back to slot 1 and the note's place is left empty.
TEST(DayDisplay, IdenticalLinesShownOnceAndStoredOnce) {
  DayRig rig({"22DEC26  Lunch with Ann", "A note"});
  rig.AddNote("22DEC26  Lunch with Ann");
  rig.Key("Esc").Show(2026, 12, 22);
  EXPECT_EQ(rig.Text(4, 5, 69), DayRig::Shown("Lunch with Ann"));
  EXPECT_EQ(rig.Text(6, 5, 69), kBlank69);
  EXPECT_EQ(rig.Slots(2026, 12, 22), (std::vector<std::string>{"22DEC26  Lunch with Ann", "", "", "", ""}));
  EXPECT_EQ(rig.Notes(), (std::vector<std::string>{"A note", ""}));
}

TEST(DayDisplay, TabOnAnEmptyRowStartsWithTheDatePrefix) {
  DayRig rig({"05JAN27  First"});
  std::string edited_row;
  uint8_t edited_attr = 0;
  int cursor_column = 0;
  rig.Keys({"Down", "Tab"});
  // This takes the place of the rig's own hook, so it has to go on filling `seen`, whose size
  // tells which key is arriving. At size 2, Down and Tab have been handled and the edit is open
  // with nothing typed yet.
  rig.console.on_key = [&rig, &edited_row, &edited_attr, &cursor_column] {
    if (rig.seen.size() == 2) {  // "Tea" arriving
      edited_row = rig.Text(24, 1, 80);
      edited_attr = rig.Attr(24, 2);
      cursor_column = rig.pc.video.cursor_col();
    }
    rig.seen.push_back(PageDump(rig.pc.video, 0));
  };
  rig.Type("Tea").Keys({"Enter", "Esc"}).Show(2027, 1, 5);

  // The literal is split after \xB2 because a hex escape would otherwise take in the digits 05
  // that follow. The seven characters of the date and 71 of fill make a field of 78, and the two
  // edge characters bring the row to 80.
  EXPECT_EQ(edited_row, "\xB2" "05JAN27" + std::string(71, '\xB0') + "\xB2");
  EXPECT_EQ(edited_attr, kBlockAttr);
  EXPECT_EQ(cursor_column, 11) << "position 10 of the field from column 2";
  // The two blanks between date and text were not typed. They come from the cursor starting at
  // position 10, after the 7 characters of the date and 2 blanks.
  EXPECT_EQ(rig.Slots(2027, 1, 5), (std::vector<std::string>{"05JAN27  First", "05JAN27  Tea", "", "", ""}));
  EXPECT_EQ(rig.Text(6, 5, 69), DayRig::Shown("Tea"));
  EXPECT_EQ(rig.run.schedule.UndatedCount, 0);
}

TEST(DayDisplay, EditedLinesAreFiledWhereTheirTextSays) {
  // Five lines fill the 23rd, so a sixth for that date can only go to the undated list.
  const std::vector<std::string> full_23rd = {"23DEC26  One", "23DEC26  Two", "23DEC26  Three", "23DEC26  Four",
                                              "23DEC26  Five"};
  struct Case {
    const char* name;
    std::string typed;  // over the first row's line
    std::vector<std::string> want_22nd;
    std::vector<std::string> want_23rd;
    std::vector<std::string> want_notes;
    std::string want_message;  // on row 24 afterwards, "" for none
  };
  const Case cases[] = {
      {"emptied: deleted", "", {"22DEC26  Lunch", "", "", "", ""}, {"", "", "", "", ""}, {}, ""},
      {"new date: moved",
       "23DEC26  Dentist",
       {"22DEC26  Lunch", "", "", "", ""},
       {"23DEC26  Dentist", "", "", "", ""},
       {},
       ""},
      {"no date: one undated line", "Dentist some day", {"22DEC26  Lunch", "", "", "", ""}, {"", "", "", "", ""},
       {"Dentist some day"}, ""},
      {"a full date: to the undated list",
       "23DEC26  Dentist",
       {"22DEC26  Lunch", "", "", "", ""},
       full_23rd,
       {"23DEC26  Dentist"},
       "< 23DEC26 has entries in Notes! >"},
  };
  // Dentist sorts before Lunch, so it is on row 4, where the cursor starts, and is the line typed
  // over. The 23rd is filled just for the case that expects a message, which is what forces its
  // line into the undated list.
  for (const Case& c : cases) {
    std::vector<std::string> lines = {"22DEC26  Dentist", "22DEC26  Lunch"};
    if (!c.want_message.empty()) lines.insert(lines.end(), full_23rd.begin(), full_23rd.end());
    DayRig rig(lines);
    // Esc is queued well after the edit because a key that came during the message would be taken
    // by it and the display would not end.
    rig.Retype(c.typed).Key("Esc", kAfterFlash).Show(2026, 12, 22);
    EXPECT_EQ(rig.Slots(2026, 12, 22), c.want_22nd) << c.name;
    EXPECT_EQ(rig.Slots(2026, 12, 23), c.want_23rd) << c.name;
    EXPECT_EQ(rig.Notes(), c.want_notes) << c.name;
    EXPECT_EQ(rig.Text(4, 5, 69), DayRig::Shown("Lunch")) << c.name << ": the day's list built again";
    if (c.want_message.empty()) {
      // With no message, row 24 shows the cursor row's line. After the edit that is Lunch, which
      // has moved up to the first row.
      EXPECT_EQ(rig.Text(24, 1, 80), " 22DEC26  Lunch " + std::string(64, ' ')) << c.name;
    } else {
      // The message is searched for, not expected at a fixed column. find counts from 0 and Attr
      // takes columns from 1, hence the + 1 below.
      const size_t shown = rig.Text(24, 1, 80).find(c.want_message);
      ASSERT_NE(shown, std::string::npos) << c.name << ": " << rig.Text(24, 1, 80);
      EXPECT_EQ(rig.Attr(24, static_cast<int>(shown) + 1), kErrorAttr) << c.name;
    }
  }
}

// The first Esc drops the edit and the second leaves the display. A dirty count of 0 also shows
// that taking the day's lines out and putting them back unchanged does not mark the schedule as
// changed.
TEST(DayDisplay, EscOnTheEditChangesNothing) {
  DayRig rig({"22DEC26  Dentist"});
  rig.Keys({"Tab", "Home", "Ctrl-End"}).Type("zzz").Keys({"Esc", "Esc"}).Show(2026, 12, 22);
  EXPECT_EQ(rig.Slots(2026, 12, 22), (std::vector<std::string>{"22DEC26  Dentist", "", "", "", ""}));
  EXPECT_EQ(rig.run.schedule.DirtyCount, 0);
}

// Home goes to today, which the rig's clock puts at 20 December 2026, and today's header has the
// highlight colour. The cases cross a year's end in both directions and the end of February 2027,
// which has 28 days.
TEST(DayDisplay, PagingByDaysShowsEachDateAndReturnsTheLast) {
  struct Case {
    ScheduleDate from;
    std::vector<std::string> keys;  // the last one leaves
    std::string header;             // row 2 from column 5, 30 wide
    std::string weekday;            // row 2 from column 35, 10 wide
    uint8_t header_attr;
    std::string selected;
  };
  const Case cases[] = {
      {{2026, 12, 22, 1}, {"PgDn", "Esc"}, "  December 23, 2026", "WEDNESDAY", kMenuAttr, "2026-12-23 slot 1"},
      {{2026, 12, 22, 1}, {"PgUp", "PgUp", "F7"}, "  December 20, 2026", "SUNDAY", kHighlightAttr, "2026-12-20 slot 1"},
      {{2026, 12, 22, 1}, {"PgDn", "Home", "Esc"}, "  December 20, 2026", "SUNDAY", kHighlightAttr,
       "2026-12-20 slot 1"},
      {{2026, 12, 31, 1}, {"PgDn", "Esc"}, "  January 1, 2027", "FRIDAY", kMenuAttr, "2027-1-1 slot 1"},
      {{2027, 1, 1, 1}, {"PgUp", "Esc"}, "  December 31, 2026", "THURSDAY", kMenuAttr, "2026-12-31 slot 1"},
      {{2027, 3, 1, 1}, {"PgUp", "Esc"}, "  February 28, 2027", "SUNDAY", kMenuAttr, "2027-2-28 slot 1"},
  };
  for (const Case& c : cases) {
    // The three entries lie on dates that the cases start from, pass or end on, so a line lost
    // while paging shows up in the slots checked below.
    DayRig rig({"31DEC26  Party", "01JAN27  New year", "20DEC26  Today's entry"});
    rig.Keys(c.keys).Show(c.from.year, c.from.month, c.from.day);
    const std::string what =
        c.keys.front() + " from " + std::to_string(c.from.month) + "/" + std::to_string(c.from.day);
    EXPECT_EQ(rig.Text(2, 5, 30), c.header + std::string(30 - c.header.size(), ' ')) << what;
    EXPECT_EQ(rig.Text(2, 35, 10), c.weekday + std::string(10 - c.weekday.size(), ' ')) << what;
    EXPECT_EQ(rig.Attr(2, 5), c.header_attr) << what;
    EXPECT_EQ(rig.Selected(), c.selected) << what;
    // Every date left went back whole.
    EXPECT_EQ(rig.Slots(2026, 12, 31)[0], "31DEC26  Party") << what;
    EXPECT_EQ(rig.Slots(2027, 1, 1)[0], "01JAN27  New year") << what;
    EXPECT_EQ(rig.Slots(2026, 12, 20)[0], "20DEC26  Today's entry") << what;
  }
  // The cases above check headers and slots. This one checks that the rows, too, are those of the
  // day paged to.
  DayRig rig({"01JAN27  New year"});
  rig.Keys({"PgDn", "Esc"}).Show(2026, 12, 31);
  EXPECT_EQ(rig.Text(4, 5, 69), DayRig::Shown("New year"));
}

TEST(DayDisplay, DaysPastTheSpanAreBlankAndRefuseTab) {
  // A span of 2 in December: 2026 and 2027.
  struct Case {
    ScheduleDate from;
    const char* key;
    std::string header;
    std::string weekday;
    std::string selected;
  };
  const Case cases[] = {
      {{2026, 1, 1, 1}, "PgUp", "  December 31, 2025", "WEDNESDAY", "2025-12-31 slot 1"},
      {{2027, 12, 31, 1}, "PgDn", "  January 1, 2028", "SATURDAY", "2028-1-1 slot 1"},
  };
  for (const Case& c : cases) {
    // The dates of 2025 and 2028 have no slots in this span, so the load leaves their lines
    // undated. The other two fall on the first and the last day of the span, from which one key
    // leads outside.
    DayRig rig({"31DEC25  Old year", "01JAN28  Next year", "01JAN26  First day", "31DEC27  Last day"}, "2");
    ASSERT_EQ(rig.Notes(), (std::vector<std::string>{"31DEC25  Old year", "01JAN28  Next year"}));
    // Tab is refused with a message, so Esc waits until the message no longer takes keys.
    rig.Keys({c.key, "Tab"}).Key("Esc", kAfterFlash).Show(c.from.year, c.from.month, c.from.day);
    EXPECT_EQ(rig.Text(2, 5, static_cast<int>(c.header.size())), c.header) << c.key;
    EXPECT_EQ(rig.Text(2, 35, static_cast<int>(c.weekday.size())), c.weekday) << c.key;
    // The undated list does hold a line for the date shown, but outside the span it is not taken
    // into the list, and the ten rows stay blank.
    for (int row = 4; row <= 22; row += 2) EXPECT_EQ(rig.Text(row, 5, 69), kBlank69) << c.key << " row " << row;
    const size_t shown = rig.Text(24, 1, 80).find("< Date is outside the calendar's years! >");
    ASSERT_NE(shown, std::string::npos) << c.key << ": " << rig.Text(24, 1, 80);
    EXPECT_EQ(rig.Attr(24, static_cast<int>(shown) + 1), kErrorAttr) << c.key;
    EXPECT_EQ(rig.Selected(), c.selected) << c.key;
    EXPECT_EQ(rig.Notes(), (std::vector<std::string>{"31DEC25  Old year", "01JAN28  Next year"})) << c.key;
    EXPECT_EQ(rig.Slots(2026, 1, 1)[0], "01JAN26  First day") << c.key;
    EXPECT_EQ(rig.Slots(2027, 12, 31)[0], "31DEC27  Last day") << c.key;
    // Neither paging out of the span nor the refused Tab may count as a change.
    EXPECT_EQ(rig.run.schedule.DirtyCount, 0) << c.key;
  }
  // Back into the span, the day's entries are there again.
  DayRig rig({"01JAN26  First day"}, "2");
  // From 1 January 2026, PgUp leaves the span and PgDn comes back to the same day.
  rig.Keys({"PgUp", "PgDn", "Esc"}).Show(2026, 1, 1);
  EXPECT_EQ(rig.Text(4, 5, 69), DayRig::Shown("First day"));
  EXPECT_EQ(rig.Slots(2026, 1, 1)[0], "01JAN26  First day");
}

TEST(DayDisplay, SaveWritesTheDaysLinesAndKeepsThemShown) {
  DayRig rig({"Buy stamps", "Call the plumber", "22DEC26  Lunch"});
  StoreUndated(rig.run.schedule, 2, "22DEC26  Zebra");
  rig.Keys({"s", "Esc"}).Show(2026, 12, 22);
  // The emptied place of Zebra is written as a blank line among the undated ones. The dated lines
  // follow, and both of the day's lines are among them although the display was holding them when
  // S came.
  EXPECT_EQ(rig.File(), "Buy stamps\r\n\r\n22DEC26  Lunch\r\n22DEC26  Zebra\r\n<*>\r\n")
      << testing_support::EscapedLines(rig.File());
  EXPECT_EQ(rig.Text(4, 5, 69), DayRig::Shown("Lunch"));
  EXPECT_EQ(rig.Text(6, 5, 69), DayRig::Shown("Zebra"));
  EXPECT_EQ(rig.run.schedule.DirtyCount, 0);
  EXPECT_EQ(rig.Slots(2026, 12, 22), (std::vector<std::string>{"22DEC26  Lunch", "22DEC26  Zebra", "", "", ""}));
}

// Five lines from the store and six from the undated list make eleven. The list takes the first
// ten in sorted order, and K note, the eleventh, does not leave its place.
TEST(DayDisplay, MoreThanTenLinesShowTenAndLeaveTheRestInNotes) {
  DayRig rig({"Keep me", "22DEC26  B store", "22DEC26  D store", "22DEC26  F store", "22DEC26  H store",
              "22DEC26  J store"});
  for (const char* note : {"22DEC26  A note", "22DEC26  C note", "22DEC26  E note", "22DEC26  G note",
                           "22DEC26  I note", "22DEC26  K note"}) {
    rig.AddNote(note);
  }
  rig.Key("Esc", kAfterFlash).Show(2026, 12, 22);
  const char* const shown[] = {"A note", "B store", "C note", "D store", "E note",
                               "F store", "G note", "H store", "I note", "J store"};
  // The ten lines fill rows 4 to 22, which is the whole display.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(rig.Text(4 + 2 * i, 5, 69), DayRig::Shown(shown[i])) << "row " << 4 + 2 * i;
  const size_t at = rig.Text(24, 1, 80).find("< More entries in Notes! >");
  ASSERT_NE(at, std::string::npos) << rig.Text(24, 1, 80);
  EXPECT_EQ(rig.Attr(24, static_cast<int>(at) + 1), kErrorAttr);

  EXPECT_EQ(rig.Slots(2026, 12, 22), (std::vector<std::string>{"22DEC26  A note", "22DEC26  B store",
                                                               "22DEC26  C note", "22DEC26  D store",
                                                               "22DEC26  E note"}));
  EXPECT_EQ(rig.Notes(), (std::vector<std::string>{"Keep me", "22DEC26  F store", "22DEC26  G note",
                                                   "22DEC26  H store", "22DEC26  I note", "22DEC26  J store",
                                                   "22DEC26  K note"}));
}

TEST(DayDisplay, PutBackWithTheUndatedListFullKeepsTheLineForTheNextSave) {
  std::vector<std::string> lines = {"22DEC26  Store 1", "22DEC26  Store 2", "22DEC26  Store 3", "22DEC26  Store 4",
                                    "22DEC26  Store 5", "Placeholder"};
  // The undated part expected in the file is built along with the input. Placeholder and fillers 2
  // to 512 make 512 undated lines, the full list.
  std::string fillers;
  for (int i = 2; i <= 512; ++i) {
    lines.push_back("Filler " + std::to_string(i));
    fillers += "Filler " + std::to_string(i) + "\r\n";
  }
  DayRig rig(lines);
  ASSERT_EQ(rig.run.schedule.UndatedCount, 512);
  // The note replaces Placeholder, so the day has six lines for five slots. "Zed" sorts after
  // "Store", which makes this the line left over at each put-back.
  StoreUndated(rig.run.schedule, 1, "22DEC26  Zed note");
  // In the notes window the place the day's sixth line left is typed over,
  // so no place is free when the day's list goes back.
  rig.Keys({"n", "Tab"}).Type("Typed in notes").Keys({"Enter", "Esc"}).Key("s", kAfterFlash).Key("Esc");
  rig.Show(2026, 12, 22);

  // Typed text arrives as one key, so the seven are N, Tab, the text, Enter, Esc, S and Esc. Index
  // 5 is S, and the message is on row 24 by then, before the save is asked for.
  ASSERT_EQ(rig.seen.size(), 7u);
  const std::string row24 = rig.SeenText(5, 24, 1, 80);
  EXPECT_NE(row24.find("< Out of room!  One or more notes were not saved! >"), std::string::npos)
      << "row 24 when S arrived: " << row24;
  // The line without a place is still written, after the 512 undated lines and before the day's
  // five.
  EXPECT_EQ(rig.File(), "Typed in notes\r\n" + fillers + "22DEC26  Zed note\r\n22DEC26  Store 1\r\n22DEC26  Store 2\r\n"
                        "22DEC26  Store 3\r\n22DEC26  Store 4\r\n22DEC26  Store 5\r\n<*>\r\n");
  EXPECT_EQ(rig.run.schedule.UndatedList[1], "Typed in notes");
  // The list has not grown past its limit: the line is in the file but has no place in the list.
  EXPECT_EQ(rig.run.schedule.UndatedCount, 512);
}

TEST(DayDisplay, FrameFooterClockAndPointer) {
  DayRig rig({}, "3", true);
  // The time is in the unit of kSecond, counted from midnight. Esc comes two and a half seconds
  // later, so the clock should read 14:30:02, and the half second keeps the check away from the
  // moment the display changes.
  rig.clock.Set(LocalTime{2026, 12, 20, (14LL * 3600 + 30 * 60) * kSecond});
  rig.Key("Esc", 2 * kSecond + kSecond / 2).Show(2026, 12, 22);
  EXPECT_EQ(rig.Text(1, 3, 73), "\xC9" + std::string(71, '\xCD') + "\xBB");
  // The even rows from 4 to 22 hold lines and the odd ones between them are rules, joined to the
  // double frame at columns 3 and 75. The hooks stand just outside it, in column 76.
  for (int row = 3; row <= 21; row += 2) {
    EXPECT_EQ(rig.Text(row, 3, 73), "\xC7" + std::string(71, '\xC4') + "\xB6") << "row " << row;
  }
  EXPECT_EQ(rig.Text(23, 3, 73), "\xC8" + std::string(71, '\xCD') + "\xBC");
  EXPECT_EQ(rig.Attr(3, 40), kMenuAttr);
  for (const int row : {2, 12, 22}) EXPECT_EQ(rig.Text(row, 76, 1), "\xB0") << "hook at row " << row;
  EXPECT_EQ(rig.Text(2, 64, 8), "14:30:02");
  EXPECT_EQ(rig.Attr(2, 64), kHighlightAttr);
  EXPECT_EQ(rig.Text(25, 1, 80), "[ <F1> for Help, <N>otes, <Page> days, <TAB> to edit, or <ESC> to return:      ]");
  EXPECT_EQ(rig.Attr(25, 1), kPromptsAttr);
  EXPECT_EQ(rig.pc.mouse.pointer_row(), 12) << "on the Home hook";
  EXPECT_EQ(rig.pc.mouse.pointer_col(), 76);
}

TEST(DayDisplay, HelpWindowWaitsForAKeyThenGoes) {
  // Space comes five seconds after F1, when the window has finished growing, so the dump at index
  // 1 shows it complete.
  DayRig rig({"22DEC26  Lunch"});
  // The window grows for about two seconds.
  rig.Key("F1").Key("Space", 5 * kSecond).Key("Down").Key("Esc");
  rig.Show(2026, 12, 22);
  ASSERT_EQ(rig.seen.size(), 4u);
  EXPECT_NE(rig.SeenText(1, 15, 4, 52).find("[ DATE DISPLAY HELP ]"), std::string::npos) << rig.SeenText(1, 15, 4, 52);
  EXPECT_EQ(rig.SeenText(1, 16, 7, 45), "<N>otes to edit the notes portion of the file");
  EXPECT_EQ(rig.SeenText(1, 21, 7, 42), "      <Esc>  to return to previous display");
  EXPECT_EQ(rig.SeenText(1, 22, 14, 32), " Press any <KEY> to continue:   ");
  // The screen under it is back, and the key after the one that closed it
  // moved the cursor row.
  for (int row = 15; row <= 23; ++row) {
    // Index 0 is the screen before F1 was handled and index 3 the one before the last Esc. Down
    // moved the cursor from row 4 to row 6, outside the rows compared, so these must match
    // exactly.
    EXPECT_EQ(rig.SeenText(3, row, 1, 80), rig.SeenText(0, row, 1, 80)) << "row " << row;
  }
  // One step from row 4 means that Space did no more than close the window and Down was not lost.
  EXPECT_EQ(rig.run.day.cursor_row, 6);
  EXPECT_EQ(rig.run.windows.WindowDepth, 0);
}

TEST(DayDisplay, ClicksMoveTheCursorRowOrPage) {
  struct Case {
    int row, column;
    std::vector<std::string> after;  // keys after the click
    int want_cursor_row;
    std::string selected;
  };
  // The row is rounded down to an even one and kept between 4 and 22. A hook click changes the
  // date and leaves the cursor on row 4. In the footer's ESC case the queued Down goes unused: had
  // the click not left the display, Down would have moved the cursor to row 6.
  const Case cases[] = {
      {7, 30, {"Esc"}, 6, "2026-12-22 slot 1"},      // an odd row goes to the row above
      {10, 5, {"Esc"}, 10, "2026-12-22 slot 1"},
      {3, 30, {"Esc"}, 4, "2026-12-22 slot 1"},
      {1, 30, {"Esc"}, 4, "2026-12-22 slot 1"},
      {23, 30, {"Esc"}, 22, "2026-12-22 slot 1"},
      {24, 30, {"Esc"}, 22, "2026-12-22 slot 1"},
      {12, 75, {"Esc"}, 12, "2026-12-22 slot 1"},    // beside the hook
      {2, 76, {"Esc"}, 4, "2026-12-21 slot 1"},      // Page Up
      {12, 76, {"Esc"}, 4, "2026-12-20 slot 1"},     // Home
      {22, 76, {"Esc"}, 4, "2026-12-23 slot 1"},     // Page Down
      {25, 60, {"Down"}, 4, "2026-12-22 slot 1"},    // the ESC of the footer
      {25, 19, {"Esc", "Esc"}, 4, "2026-12-22 slot 1"},  // N: the notes window, then the display
  };
  for (const Case& c : cases) {
    DayRig rig({}, "3", true);
    rig.Click(c.row, c.column).Keys(c.after).Show(2026, 12, 22);
    EXPECT_EQ(rig.run.day.cursor_row, c.want_cursor_row) << "click at " << c.row << "," << c.column;
    EXPECT_EQ(rig.Attr(c.want_cursor_row, 5), kPromptsAttr) << "click at " << c.row << "," << c.column;
    EXPECT_EQ(rig.Selected(), c.selected) << "click at " << c.row << "," << c.column;
  }
}

TEST(DayDisplay, WholeFileWrittenWhileTheLinesAreOutLeavesThemOut) {
  DayRig rig({"Buy stamps", "Call the plumber", "22DEC26  Lunch"});
  StoreUndated(rig.run.schedule, 2, "22DEC26  Zebra");
  std::optional<SaveOutcome> written;
  std::string file_then;
  bool out_then = false;
  std::vector<std::string> lines_then;
  std::vector<std::string> slots_then;
  // As SIGTERM's end hook would, while the display waits for a key.
  rig.console.on_key = [&] {
    // The hook runs at each key, but the write is done at the first one alone, while Down and Esc
    // are still to be handled.
    if (written) return;
    // The lease is passed along so that the lines it holds can be in the file as well. What is
    // read right after the call shows whether they were taken out again.
    written = WriteWholeSchedule(rig.run.pc.dos, rig.run.schedule, rig.run.day.lease, kLockWaitMs).outcome;
    file_then = rig.File();
    out_then = rig.run.day.lease != nullptr && rig.run.day.lease->Out();
    // List lines count from 1. The third is read to show that the list did not grow by a second
    // copy.
    lines_then = {rig.run.day.lines[1], rig.run.day.lines[2], rig.run.day.lines[3]};
    slots_then = rig.Slots(2026, 12, 22);
  };
  rig.Keys({"Down", "Esc"}).Show(2026, 12, 22);

  EXPECT_EQ(written, SaveOutcome::kWritten);
  EXPECT_EQ(file_then, "Buy stamps\r\n\r\n22DEC26  Lunch\r\n22DEC26  Zebra\r\n<*>\r\n")
      << testing_support::EscapedLines(file_then);
  EXPECT_TRUE(out_then);
  EXPECT_EQ(lines_then, (std::vector<std::string>{"22DEC26  Lunch", "22DEC26  Zebra", ""}));
  // The file has both lines while the slots are empty, so they were back just for the write.
  EXPECT_EQ(slots_then, (std::vector<std::string>{"", "", "", "", ""}));
  // The display went on with the same lines and put them back once.
  EXPECT_EQ(rig.Text(6, 5, 69), DayRig::Shown("Zebra"));
  // A second put-back would show here as doubled lines or as a line spilled into the notes.
  EXPECT_EQ(rig.Slots(2026, 12, 22), (std::vector<std::string>{"22DEC26  Lunch", "22DEC26  Zebra", "", "", ""}));
  EXPECT_EQ(rig.Notes(), (std::vector<std::string>{"Buy stamps", ""}));
}

}  // namespace
}  // namespace qel
