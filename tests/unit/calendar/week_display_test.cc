// The calendar's week display on the scripted console: the frame and the
// day headers, where the highlight starts and how it keeps to entry rows,
// what an entry row shows, edits through Tab, paging, the hooks and the
// footer's click places, the way back with the selected date, and the days
// outside the span.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/calendar_run.h"
#include "calendar/month_loop.h"
#include "calendar/schedule.h"
#include "calendar/week_display.h"
#include "platform/machine/scripted_console.h"
#include "tests/support/calendar_rig.h"
#include "tests/support/virtual_time.h"

namespace qel {
namespace {

using test::kSecond;
// Longer than a flashed message with its alarm, so the next key is not taken by it.
constexpr int64_t kAfterFlash = 30 * kSecond;

// EGA default attributes of the colour entries.
constexpr uint8_t kMenuAttr = 0x1B;       // 1 Menu displays
// Highlight() finds the cursor by this attribute. Row 25 has it as well, which is why the search
// there ends at row 22.
constexpr uint8_t kPromptsAttr = 0x30;    // 2 Prompts/Messages: the highlight
constexpr uint8_t kTextAttr = 0x57;       // 4 Display of text: entry rows
constexpr uint8_t kErrorAttr = 0x4E;      // 5 Error displays
constexpr uint8_t kFooterAttr = 0x60;     // 6 Footer prompts: row 24
constexpr uint8_t kHighlightAttr = 0x1E;  // 7 Highlight color: today's header

// A screen position counted from 1, as the console's rows and columns are; (0,0) is therefore free
// to mean no place.
struct Place {
  int row;
  int column;
  bool operator==(const Place&) const = default;
};
// Lets a failed expectation print the two positions as numbers, and lets the click tests name the
// place in their messages.
std::ostream& operator<<(std::ostream& out, const Place& place) {
  return out << "(" << place.row << "," << place.column << ")";
}

// The calendar started with a three-year span (2025-2027) on Sunday 20
// December 2026, then the week display entered with keys and clicks queued
// one second apart.
struct WeekRig : testing_support::CalendarFixture<WeekRig> {
  // The lines become the schedule file the calendar loads. Tests that click must pass true for the
  // mouse.
  explicit WeekRig(const std::vector<std::string>& lines = {}, bool mouse = false)
      : CalendarFixture(ScheduleOf(lines), mouse) {
    // "3" is the answer to the span question. With today in 2026 it gives the years 2025 to 2027,
    // and the tests at the span's edge count on 2027 being the last.
    StartCalendar(run, "3");
  }

  // Runs the display from the date, slot 1, until Esc or F7.
  void Show(int16_t year, int16_t month, int16_t day) {
    // Keys and clicks have to be queued before this call, since the display runs until one of them
    // ends it. The date set here is also where the display leaves its answer for Selected().
    run.selected_date = {year, month, day, 1};
    ShowWeekDisplay(run);
  }

  // The highlighted entry row, (0,0) for none.
  Place Highlight() const {
    // Columns 2 and 41 are the first inside the left and right halves, and rows 3 to 22 cover
    // every entry row. Header rows and rules in between are searched too, so a highlight that
    // strayed onto one would be reported.
    for (int row = 3; row <= 22; ++row) {
      for (const int column : {2, 41}) {
        if (Attr(row, column) == kPromptsAttr) return {row, column};
      }
    }
    return {0, 0};
  }
};

TEST(WeekDisplay, FrameHeadersAndFooter) {
  WeekRig rig;
  rig.Key("Esc").Show(2026, 12, 20);

  // Each half is 38 columns wide. With the two borders and the middle line that makes 79, which
  // leaves column 80 to the hooks.
  const std::string half_rule(38, '\xCD');
  const std::string half_line(38, '\xC4');
  const std::string half_blank(38, ' ');
  EXPECT_EQ(rig.Text(1, 1, 80), "\xC9" + half_rule + "\xD1" + half_rule + "\xBB ");
  EXPECT_EQ(rig.Text(8, 1, 80), "\xC7" + half_line + "\xC5" + half_line + "\xB6 ");
  EXPECT_EQ(rig.Text(15, 1, 80), "\xC7" + half_line + "\xC5" + half_line + "\xB6 ");
  // This rule crosses the right half alone, where Saturday and Sunday share the space that
  // Wednesday has to itself on the left.
  EXPECT_EQ(rig.Text(19, 1, 80), "\xBA" + half_blank + "\xC3" + half_line + "\xB6 ");
  EXPECT_EQ(rig.Text(23, 1, 80), "\xC8" + half_rule + "\xCF" + half_rule + "\xBC ");
  EXPECT_EQ(rig.Attr(1, 1), kMenuAttr);

  // Monday 14 to Sunday 20 December; the dates end in columns 38 and 77.
  EXPECT_EQ(rig.Text(2, 1, 80),
            "\xBA         Monday     December 14, 2026 \xB3        Thursday    December 17, 2026 \xBA\xB0");
  EXPECT_EQ(rig.Text(9, 1, 80),
            "\xBA         Tuesday    December 15, 2026 \xB3        Friday      December 18, 2026 \xBA ");
  EXPECT_EQ(rig.Text(16, 1, 80),
            "\xBA         Wednesday  December 16, 2026 \xB3        Saturday    December 19, 2026 \xBA ");
  EXPECT_EQ(rig.Text(20, 41, 40), "        Sunday      December 20, 2026 \xBA ");
  EXPECT_EQ(rig.Text(12, 80, 1), "\xB0");
  EXPECT_EQ(rig.Text(22, 80, 1), "\xB0");

  // The right half starts in column 41, so eight blanks put the weekday in column 49, and the date
  // follows in column 61. Both are checked because the blanks between them are not. Saturday's and
  // Monday's headers must keep the menu colour.
  EXPECT_EQ(rig.Attr(20, 49), kHighlightAttr) << "today's weekday";
  EXPECT_EQ(rig.Attr(20, 61), kHighlightAttr) << "today's date";
  EXPECT_EQ(rig.Attr(16, 49), kMenuAttr);
  EXPECT_EQ(rig.Attr(2, 22), kMenuAttr);
  EXPECT_EQ(rig.Attr(3, 2), kTextAttr);

  EXPECT_EQ(rig.Text(25, 1, 80), "[ <F1> Help, <D>ate, <N>otes, <Page> weeks, <TAB> edits, or <ESC> to return:   ]");
  EXPECT_EQ(rig.Attr(25, 1), kPromptsAttr);
  EXPECT_EQ(rig.Text(24, 1, 80), std::string(80, ' '));
  EXPECT_EQ(rig.Attr(24, 80), kFooterAttr);
  // The prompt's colon is in column 76 and its bracket in column 80; the cursor waits in the
  // middle of the three blanks between them.
  EXPECT_EQ(rig.pc.video.cursor_row(), 25);
  EXPECT_EQ(rig.pc.video.cursor_col(), 78);
  EXPECT_TRUE(rig.pc.video.cursor_visible());
}

TEST(WeekDisplay, WeekAcrossTheYearShowsEachDate) {
  // The January line stands first in the file, so the rows below show that entries are found by
  // their date and not by file order. The week of 30 December takes its days from two years of the
  // store.
  WeekRig rig({"01JAN27  New year", "28DEC26  Back at work"});
  rig.Key("Esc").Show(2026, 12, 30);
  EXPECT_EQ(rig.Text(2, 2, 38), "         Monday     December 28, 2026 ");
  EXPECT_EQ(rig.Text(16, 2, 38), "         Wednesday  December 30, 2026 ");
  EXPECT_EQ(rig.Text(2, 41, 38), "        Thursday    December 31, 2026 ");
  EXPECT_EQ(rig.Text(9, 41, 38), "        Friday        January 1, 2027 ");
  EXPECT_EQ(rig.Text(16, 41, 38), "        Saturday      January 2, 2027 ");
  EXPECT_EQ(rig.Text(20, 41, 38), "        Sunday        January 3, 2027 ");
  EXPECT_EQ(rig.Text(10, 41, 38), " New year" + std::string(29, ' '));
  EXPECT_EQ(rig.Text(3, 2, 38), " Back at work" + std::string(25, ' '));
}

TEST(WeekDisplay, EntryPutsTheHighlightOnTheDaysFirstRow) {
  struct Case {
    int16_t day;  // of December 2026
    Place want;
  };
  // A day's first entry row is the one below its header: headers in rows 2, 9, 16 and 20 give 3,
  // 10, 17 and 21.
  const Case cases[] = {
      {21, {3, 2}},    // Monday
      {22, {10, 2}},   // Tuesday
      {23, {17, 2}},   // Wednesday
      {25, {10, 41}},  // Friday
      {26, {17, 41}},  // Saturday
      {27, {21, 41}},  // Sunday
  };
  for (const Case& c : cases) {
    WeekRig rig;
    rig.Key("Esc").Show(2026, 12, c.day);
    EXPECT_EQ(rig.Highlight(), c.want) << "entered on " << c.day << " December";
    EXPECT_EQ(rig.Selected(), "2026-12-" + std::to_string(c.day) + " slot 1");
  }
}

TEST(WeekDisplay, CursorKeepsToEntryRows) {
  struct Case {
    int16_t day;  // of December 2026, the week of Monday 21
    std::vector<std::string> keys;
    Place want;
  };
  // Monday, Tuesday and Wednesday have five rows each, from 3, 10 and 17. Five times Down from
  // Monday's first goes 4, 5, 6, 7 and then 10, over the rule and Tuesday's header. On the right
  // Saturday has rows 17 and 18, and Sunday 21 and 22. A sideways move onto a row that is no entry
  // there goes to a near one: from Wednesday's row 19 down to Sunday's 21, from Sunday's 22 up to
  // Wednesday's 21.
  const Case cases[] = {
      {21, {"Up"}, {3, 2}},                                   // Monday's first row is the top
      {21, {"Down", "Down", "Down", "Down", "Down"}, {10, 2}},  // Monday's last row on to Tuesday
      {22, {"Up"}, {7, 2}},                                   // Tuesday's first back to Monday's last
      {22, {"Down", "Down", "Down", "Down", "Down"}, {17, 2}},
      {23, {"Up"}, {14, 2}},
      {23, {"Down", "Down", "Down", "Down", "Down"}, {21, 2}},  // Wednesday's last is the left bottom
      {23, {"Down", "Down", "Down", "Down", "Right"}, {21, 41}},
      {23, {"Down", "Down", "Right"}, {21, 41}},  // row 19 is Saturday's and Sunday's rule
      {24, {"Left"}, {3, 2}},
      {24, {"Right"}, {3, 41}},
      {26, {"Up"}, {14, 41}},
      {26, {"Down", "Down"}, {21, 41}},  // Saturday shows two slots
      {27, {"Up"}, {18, 41}},
      {27, {"Down", "Down"}, {22, 41}},
      {27, {"Down", "Left"}, {21, 2}},
  };
  for (const Case& c : cases) {
    WeekRig rig;
    rig.Keys(c.keys).Key("Esc").Show(2026, 12, c.day);
    EXPECT_EQ(rig.Highlight(), c.want) << c.keys.back() << " after " << c.keys.size() << " keys from "
                                       << c.day << " December";
  }
}

TEST(WeekDisplay, RowsShowCharacters9To46AndRow24TheWholeEntry) {
  // The date and its two blanks take nine characters, and the text after them 46. A 38-column row
  // starting at the ninth character shows one blank and 37 characters of text, so it ends with the
  // "A".
  const std::string long_entry = "21DEC26  0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJ";
  WeekRig rig({long_entry, "26DEC26  Sat one", "26DEC26  Sat two", "26DEC26  Sat three", "27DEC26  Sun one"});
  rig.Key("Esc").Show(2026, 12, 21);
  EXPECT_EQ(rig.Text(3, 2, 38), " 0123456789abcdefghijklmnopqrstuvwxyzA");
  // Column 39 is the last of the left half: the highlight covers the whole row, not just its text.
  EXPECT_EQ(rig.Attr(3, 39), kPromptsAttr);
  EXPECT_EQ(rig.Text(24, 1, 80), " " + long_entry + std::string(24, ' '));
  EXPECT_EQ(rig.Attr(24, 1), kFooterAttr);

  EXPECT_EQ(rig.Text(17, 41, 38), " Sat one" + std::string(30, ' '));
  EXPECT_EQ(rig.Text(18, 41, 38), " Sat two" + std::string(30, ' '));
  EXPECT_EQ(rig.Text(19, 40, 3), "\xC3\xC4\xC4") << "slot 3 stays behind the rule";
  EXPECT_EQ(rig.Text(21, 41, 38), " Sun one" + std::string(30, ' '));
}

TEST(WeekDisplay, TabOnAnEmptyRowFilesTheEntryInTheFirstFreeSlot) {
  WeekRig rig({"21DEC26  First"});
  // Two Downs put the cursor on slot 3 while slot 2 is still free. The entry goes to slot 2 and
  // shows in row 4, but the highlight stays in row 5. The "s" saves, which is why the file has the
  // line and the dirty count is back at 0.
  rig.Keys({"Down", "Down", "Tab"}).Type("Lunch").Keys({"Enter", "s", "Esc"}).Show(2026, 12, 21);
  EXPECT_EQ(SlotText(rig.run.schedule, 2026, 12, 21, 2), "21DEC26  Lunch");
  EXPECT_EQ(SlotText(rig.run.schedule, 2026, 12, 21, 3), "");
  EXPECT_EQ(rig.Text(4, 2, 10), " Lunch    ");
  EXPECT_EQ(rig.Highlight(), (Place{5, 2}));
  EXPECT_EQ(rig.File(), "21DEC26  First\r\n21DEC26  Lunch\r\n<*>\r\n");
  EXPECT_EQ(rig.run.schedule.DirtyCount, 0);
}

TEST(WeekDisplay, EditingTheDatePrefixMovesTheEntry) {
  WeekRig rig({"21DEC26  Dentist"});
  // Home and Ctrl-End clear the line with its date, so the new date can be typed from the first
  // column. The highlight stays on Monday's slot, now empty, and so row 24 is blank afterwards.
  rig.Keys({"Tab", "Home", "Ctrl-End"}).Type("23DEC26  Dentist").Keys({"Enter", "Esc"}).Show(2026, 12, 21);
  EXPECT_EQ(SlotText(rig.run.schedule, 2026, 12, 21, 1), "");
  EXPECT_EQ(SlotText(rig.run.schedule, 2026, 12, 23, 1), "23DEC26  Dentist");
  EXPECT_EQ(rig.Text(3, 2, 10), std::string(10, ' '));
  EXPECT_EQ(rig.Text(17, 2, 10), " Dentist  ");
  EXPECT_EQ(rig.Text(24, 1, 80), std::string(80, ' '));
}

TEST(WeekDisplay, EscOnTheEditChangesNothing) {
  WeekRig rig({"21DEC26  Dentist"});
  // The first Esc gives up the edit and the second leaves the display. With one alone the display
  // would still be waiting for a key.
  rig.Keys({"Tab"}).Type("zzz").Keys({"Esc", "Esc"}).Show(2026, 12, 21);
  EXPECT_EQ(SlotText(rig.run.schedule, 2026, 12, 21, 1), "21DEC26  Dentist");
  EXPECT_EQ(rig.run.schedule.DirtyCount, 0);
}

TEST(WeekDisplay, PagingByWeeksAndHome) {
  struct Case {
    std::vector<std::string> keys;
    std::string monday;  // Monday's header date
    std::string selected;
    Place highlight;
  };
  // The display is entered on Tuesday 22 December, and paging keeps weekday and slot: 22 becomes
  // 29, or 15. Home differs, going to today's first slot whatever row the cursor was on. Monday's
  // date is right-aligned in 17 columns, hence the two blanks before "January 4, 2027".
  const Case cases[] = {
      {{"PgDn"}, "December 28, 2026", "2026-12-29 slot 1", {10, 2}},
      {{"PgUp"}, "December 14, 2026", "2026-12-15 slot 1", {10, 2}},
      {{"PgDn", "PgDn"}, "  January 4, 2027", "2027-1-5 slot 1", {10, 2}},
      {{"Down", "PgDn"}, "December 28, 2026", "2026-12-29 slot 2", {11, 2}},  // the cursor keeps its row
      {{"PgDn", "Down", "Home"}, "December 14, 2026", "2026-12-20 slot 1", {21, 41}},
  };
  for (const Case& c : cases) {
    WeekRig rig;
    rig.Keys(c.keys).Key("Esc").Show(2026, 12, 22);
    EXPECT_EQ(rig.Text(2, 22, 17), c.monday) << c.keys.back() << " after " << c.keys.size() << " keys";
    EXPECT_EQ(rig.Selected(), c.selected) << c.keys.back() << " after " << c.keys.size() << " keys";
    EXPECT_EQ(rig.Highlight(), c.highlight) << c.keys.back() << " after " << c.keys.size() << " keys";
  }
}

TEST(WeekDisplay, EscAndF7ReturnTheSelectedDate) {
  for (const char* key : {"Esc", "F7"}) {
    WeekRig rig;
    // Down goes to Tuesday's slot 2 in row 11, and Right to the same row of the other half, which
    // is Friday's slot 2.
    rig.Keys({"Down", "Right", key}).Show(2026, 12, 22);
    EXPECT_EQ(rig.Selected(), "2026-12-25 slot 2") << key;
  }
}

TEST(WeekDisplay, DateKeyShowsTheWeekOfTheDayDisplaysLastDate) {
  for (const char* key : {"d", "D"}) {
    WeekRig rig;
    // Sunday 27 December, then the day display steps on to Monday 28.
    rig.Keys({key, "PgDn", "Esc", "Esc"}).Show(2026, 12, 27);
    EXPECT_EQ(rig.Text(2, 22, 17), "December 28, 2026") << key;
    EXPECT_EQ(rig.Highlight(), (Place{3, 41})) << "row 3 of its half after " << key;
    EXPECT_EQ(rig.Selected(), "2026-12-31 slot 1") << key;
  }
}

TEST(WeekDisplay, HooksAndFooterClicks) {
  struct Case {
    std::vector<std::string> before;
    Place click;
    std::vector<std::string> after;
    std::string selected;
    Place highlight;
  };
  // The start is Tuesday's slot 1 in row 10. A Down before the click shows whether the cursor is
  // kept (slot 2) or put back (slot 1). After a click on Esc the queued Down must stay unused, or
  // slot 3 would be selected. Where a screen of its own opens, the first key after the click
  // closes it. Clicks off the entry rows take the nearest entry above in that half: Friday's
  // header gives Thursday's slot 5, and row 24 gives Wednesday's slot 5. Row 1 has none above and
  // gives the first.
  const Case cases[] = {
      {{}, {2, 80}, {"Esc"}, "2026-12-15 slot 1", {10, 2}},   // Page Up
      {{}, {22, 80}, {"Esc"}, "2026-12-29 slot 1", {10, 2}},  // Page Down
      {{}, {12, 80}, {"Esc"}, "2026-12-20 slot 1", {21, 41}},  // Home
      {{}, {25, 15}, {"Esc", "Esc"}, "2026-12-21 slot 1", {3, 2}},  // D
      {{"Down"}, {25, 4}, {"Space", "Esc"}, "2026-12-22 slot 1", {10, 2}},  // F1: back on the day's first row
      {{"Down"}, {25, 5}, {"Space", "Esc"}, "2026-12-22 slot 1", {10, 2}},
      {{"Down"}, {25, 8}, {"Space", "Esc"}, "2026-12-22 slot 1", {10, 2}},
      {{"Down"}, {25, 9}, {"Esc"}, "2026-12-22 slot 2", {11, 2}},  // not a click place
      {{"Down"}, {25, 23}, {"Esc", "Esc"}, "2026-12-22 slot 2", {11, 2}},  // N
      {{"Down"}, {25, 62}, {"Down"}, "2026-12-22 slot 2", {11, 2}},  // Esc
      {{"Down"}, {25, 64}, {"Down"}, "2026-12-22 slot 2", {11, 2}},
      {{}, {9, 50}, {"Esc"}, "2026-12-24 slot 5", {7, 41}},  // a header row
      {{}, {24, 10}, {"Esc"}, "2026-12-23 slot 5", {21, 2}},
      {{}, {1, 79}, {"Esc"}, "2026-12-24 slot 1", {3, 41}},
  };
  for (const Case& c : cases) {
    WeekRig rig({}, true);
    rig.Keys(c.before).Click(c.click.row, c.click.column).Keys(c.after).Show(2026, 12, 22);
    EXPECT_EQ(rig.Selected(), c.selected) << "click at " << c.click;
    EXPECT_EQ(rig.Highlight(), c.highlight) << "click at " << c.click;
  }
}

TEST(WeekDisplay, FooterTabClickEditsTheEntry) {
  // The three letters of TAB in the footer. The text is typed straight after the click, so the
  // entry is stored only if the click has opened the edit.
  for (const int column : {46, 47, 48}) {
    WeekRig rig({}, true);
    rig.Click(25, column).Type("Tea").Keys({"Enter", "Esc"}).Show(2026, 12, 22);
    EXPECT_EQ(SlotText(rig.run.schedule, 2026, 12, 22, 1), "22DEC26  Tea") << "column " << column;
  }
}

TEST(WeekDisplay, DaysOutsideTheSpanAreBlankAndTakeNoEdits) {
  // Friday 31 December 2027 is the span's last day.
  WeekRig rig({"31DEC27  Last"});
  // Four Downs reach Friday's slot 5 in row 14, and the fifth goes on to Saturday, 1 January 2028,
  // where Tab is refused. Esc comes late enough not to be taken by the flashed message.
  rig.Keys({"Down", "Down", "Down", "Down", "Down", "Tab"}).Key("Esc", kAfterFlash).Show(2027, 12, 31);
  EXPECT_EQ(rig.Text(9, 41, 38), "        Friday      December 31, 2027 ");
  // Saturday's and Sunday's header rows are blank like their entries. Row 19 is left out because
  // the rule between them is still drawn.
  for (const int row : {16, 17, 18, 20, 21, 22}) {
    EXPECT_EQ(rig.Text(row, 41, 38), std::string(38, ' ')) << "row " << row;
    EXPECT_EQ(rig.Attr(row, 41), kTextAttr) << "row " << row;
  }
  EXPECT_EQ(rig.Highlight(), (Place{0, 0}));
  EXPECT_EQ(rig.Selected(), "2027-12-31 slot 5") << "the last highlighted entry";
  // find counts from 0 and screen columns from 1, so the attribute below is read one further on.
  const size_t shown = rig.Text(24, 1, 80).find("< Date is outside the calendar's years! >");
  ASSERT_NE(shown, std::string::npos) << rig.Text(24, 1, 80);
  EXPECT_EQ(rig.Attr(24, static_cast<int>(shown) + 1), kErrorAttr);
  // The refusal was shown here and must not wait to be shown again by the calendar. Nor may the
  // refused edit have been filed as a note, which the undated count below would show.
  EXPECT_EQ(rig.run.pending_message, "");
  EXPECT_EQ(rig.run.schedule.DirtyCount, 0);
  EXPECT_EQ(rig.run.schedule.UndatedCount, 0);
}

TEST(WeekDisplay, DateKeyPastTheSpanIsRefused) {
  WeekRig rig;
  // PgDn leads to the week of 7 January 2028, where "d" is refused. PgUp returns to the last week
  // of the span, and the cursor must still be on Friday's first row.
  rig.Keys({"PgDn", "d"}).Key("PgUp", kAfterFlash).Key("Esc").Show(2027, 12, 31);
  // The day display would have left the cursor on row 3.
  EXPECT_EQ(rig.Highlight(), (Place{10, 41}));
  EXPECT_EQ(rig.Selected(), "2027-12-31 slot 1");
}

TEST(WeekDisplay, WeekPastTheSpanIsBlank) {
  WeekRig rig;
  // Moving a row past the span keeps the last highlighted date, but paging past it does move the
  // selection, here by seven days to 7 January 2028, although no row can be highlighted.
  rig.Keys({"PgDn", "Esc"}).Show(2027, 12, 31);
  for (const int row : {2, 9, 16}) {
    EXPECT_EQ(rig.Text(row, 2, 38), std::string(38, ' ')) << "row " << row;
    EXPECT_EQ(rig.Text(row, 41, 38), std::string(38, ' ')) << "row " << row;
  }
  EXPECT_EQ(rig.Highlight(), (Place{0, 0}));
  EXPECT_EQ(rig.Selected(), "2028-1-7 slot 1");
}

}  // namespace
}  // namespace qel
