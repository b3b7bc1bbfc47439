// The calendar's month display on the scripted console: the boxes and their
// colours, today and the reminder marks, the cursor's places, paging within
// the span, the mouse hooks, the centre-screen reminder, the closing
// question and a save that fails.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "calendar/calendar_run.h"
#include "calendar/month_loop.h"
#include "calendar/reminder_line.h"
#include "calendar/schedule.h"
#include "platform/machine/scripted_console.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/rest_moments.h"
#include "tests/support/calendar_rig.h"
#include "tests/support/case_names.h"
#include "tests/support/directory_events.h"
#include "tests/support/dos_lines.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_machine.h"
#include "tests/support/today_dates.h"
#include "tests/support/virtual_time.h"
#include "tests/support/watched_console.h"

namespace qel {
namespace {

using test::kSecond;

// EGA default attributes of the colour entries.
constexpr uint8_t kMenuAttr = 0x1B;       // 1 Menu displays: light cyan on blue
constexpr uint8_t kHighlightAttr = 0x1E;  // 7 Highlight color: yellow on blue
constexpr uint8_t kTodayMarkedAttr = 0x4E;  // Error displays' red under the highlight's yellow
constexpr uint8_t kTodayPlainAttr = 0x40;   // ... under black
constexpr uint8_t kFooterAttr = 0x60;       // 6 Footer prompts: black on brown

using test::CrLfLines;

// The calendar started with a span argument, by default on 20 December
// 2026 (a Sunday); view start November 2026, so December is the upper
// middle box and today sits at row 10, columns 31-32.
struct CalendarRig : testing_support::CalendarFixture<CalendarRig> {
  using CalendarFixture::CalendarFixture;

  CalendarStep Start(const std::string& command_line = "3") { return StartCalendar(run, command_line); }

  // One key a second apart, each through one pass of the month loop: the
  // loop keeps only the last key of those waiting.
  CalendarStep Press(const std::string& name) {
    script.Key(name, kSecond);
    return MonthLoopPass(run);
  }
  CalendarStep ClickAt(int row, int column) {
    script.Click(row, column, kMouseLeft, kSecond);
    return MonthLoopPass(run);
  }

  void PlaceCursor(int row, int column) {
    run.month.CursorRow = static_cast<int16_t>(row);
    run.month.CursorColumn = static_cast<int16_t>(column);
  }
};

TEST(MonthDisplay, SixBoxesWithTodayAndRemindersMarked) {
  CalendarRig rig(CrLfLines({"20DEC26  Meet Bob", "24DEC26  Eve", "25DEC  Christmas", "<*>"}));
  ASSERT_EQ(rig.Start(), CalendarStep::kMonthLoop);

  EXPECT_EQ(rig.Text(4, 1, 24), " \xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB ");
  EXPECT_EQ(rig.Text(5, 1, 24), " \xBA November      2026 \xBA ");
  EXPECT_EQ(rig.Text(5, 29, 24), " \xBA December      2026 \xBA ");
  EXPECT_EQ(rig.Text(16, 57, 24), " \xBA April         2027 \xBA ");
  EXPECT_EQ(rig.Text(6, 29, 24), " \xC7S\xC4\xC2M\xC4\xC2T\xC4\xC2W\xC4\xC2T\xC4\xC2" "F\xC4\xC2S\xC4\xB6 ");
  // 1 December 2026 is a Tuesday; 1 November a Sunday.
  EXPECT_EQ(rig.Text(7, 29, 24), " \xBA  \xB3  \xB3 1\xB3 2\xB3 3\xB3 4\xB3 5\xBA ");
  EXPECT_EQ(rig.Text(7, 1, 24), " \xBA 1\xB3 2\xB3 3\xB3 4\xB3 5\xB3 6\xB3 7\xBA ");
  EXPECT_EQ(rig.Text(11, 29, 24), " \xBA" "27\xB3" "28\xB3" "29\xB3" "30\xB3" "31\xB3  \xB3  \xBA ");

  EXPECT_EQ(rig.Attr(4, 30), kHighlightAttr) << "the current month's frame";
  EXPECT_EQ(rig.Attr(4, 2), kMenuAttr);
  EXPECT_EQ(rig.Attr(5, 32), kHighlightAttr) << "every month's name";
  EXPECT_EQ(rig.Attr(10, 31), kTodayMarkedAttr);
  EXPECT_EQ(rig.Attr(10, 43), kHighlightAttr) << "24 December has a reminder";
  EXPECT_EQ(rig.Attr(10, 46), kHighlightAttr) << "the yearly 25 December";
  EXPECT_EQ(rig.Attr(10, 34), kMenuAttr) << "21 December has none";
  EXPECT_EQ(rig.Attr(10, 6), kMenuAttr) << "22 November";

  EXPECT_EQ(rig.pc.video.cursor_row(), 10);
  EXPECT_EQ(rig.pc.video.cursor_col(), 32);
  // 17 characters from (80 - 17) / 2 = 31.5, taken to the even 32.
  EXPECT_EQ(rig.Text(14, 1, 80), std::string(31, ' ') + " 20DEC26  Meet Bob " + std::string(30, ' '));
  EXPECT_EQ(rig.Attr(14, 32), kFooterAttr);
}

TEST(MonthDisplay, TodayWithoutReminderIsBlackOnTheErrorBackground) {
  CalendarRig rig(CrLfLines({"<*>"}));
  rig.Start();
  EXPECT_EQ(rig.Attr(10, 32), kTodayPlainAttr);
  EXPECT_EQ(rig.Text(14, 1, 80), std::string(80, ' '));
  // Home brings the cursor back to today from anywhere.
  rig.Press("PgDn");
  rig.Press("Down");
  rig.Press("Home");
  EXPECT_EQ(rig.run.month.ViewMonth, 11);
  EXPECT_EQ(rig.run.month.CursorRow, 10);
  EXPECT_EQ(rig.run.month.CursorColumn, 32);
}

TEST(MonthDisplay, CursorKeysKeepToDateCells) {
  struct Case {
    int row, column;
    const char* key;
    int want_row, want_column;
  };
  const Case cases[] = {
      {12, 4, "Down", 18, 4},  {18, 4, "Up", 12, 4},     {7, 4, "Up", 7, 4},        {23, 4, "Down", 23, 4},
      {8, 22, "Right", 8, 32}, {8, 32, "Left", 8, 22},   {8, 50, "Right", 8, 60},   {8, 60, "Left", 8, 50},
      {8, 4, "Left", 8, 4},    {8, 78, "Right", 8, 78},  {9, 35, "Right", 9, 38},   {20, 41, "Up", 19, 41},
  };
  for (const Case& c : cases) {
    CalendarRig rig(CrLfLines({"<*>"}));
    rig.Start();
    rig.PlaceCursor(c.row, c.column);
    rig.Press(c.key);
    EXPECT_EQ(rig.run.month.CursorRow, c.want_row) << c.key << " from " << c.row << "," << c.column;
    EXPECT_EQ(rig.run.month.CursorColumn, c.want_column) << c.key << " from " << c.row << "," << c.column;
  }
}

TEST(MonthDisplay, PagingStaysWithinTheSpan) {
  struct Case {
    const char* span;
    std::vector<const char*> keys;
    int want_month, want_year;
  };
  const Case cases[] = {
      {"3", {"Ctrl-PgDn"}, 7, 2027},              // November 2027 would show 2028
      {"3", {"Ctrl-PgUp", "Ctrl-PgUp"}, 1, 2025},  // held at January of the first year
      {"3", {"Ctrl-PgDn", "PgDn", "PgDn"}, 7, 2027},
      {"3", {"PgUp"}, 10, 2026},
      {"3", {"Ctrl-PgUp", "PgUp", "PgUp", "PgUp"}, 8, 2025},
      {"4", {"Ctrl-PgDn", "Ctrl-PgDn", "PgDn"}, 7, 2028},
      {"", {}, 11, 2026},  // Enter at the question: this year and next
  };
  for (const Case& c : cases) {
    CalendarRig rig(CrLfLines({"<*>"}));
    if (std::string(c.span).empty()) rig.script.Key("Enter", kSecond);
    rig.Start(c.span);
    for (const char* key : c.keys) rig.Press(key);
    EXPECT_EQ(rig.run.month.ViewMonth, c.want_month) << "span " << c.span << ", " << c.keys.size() << " keys";
    EXPECT_EQ(rig.run.month.ViewYear, c.want_year) << "span " << c.span << ", " << c.keys.size() << " keys";
  }
}

// From every day of the today table with a span of 2: the first box, today
// marked under the cursor, and paging held to the span's first January and
// last July.
class MonthOnEveryToday : public testing::TestWithParam<testing_support::TodayDate> {};

TEST_P(MonthOnEveryToday, StartsBeforeTodayAndPagesWithinTheSpan) {
  const testing_support::TodayDate& t = GetParam();
  CalendarRig rig(CrLfLines({"<*>"}), false, LocalTime{t.year, t.month, t.day, 10LL * 3600 * kSecond});
  ASSERT_EQ(rig.Start("2"), CalendarStep::kMonthLoop);
  EXPECT_EQ(rig.run.month.ViewMonth, t.view_month);
  EXPECT_EQ(rig.run.month.ViewYear, t.view_year);
  EXPECT_EQ(rig.Text(5, 18, 4), std::to_string(t.view_year)) << "the first box's year";
  const CellDate at = CursorDate(rig.run.month);
  EXPECT_EQ(at.year, t.year);
  EXPECT_EQ(at.month, t.month);
  EXPECT_EQ(at.day, t.day);
  EXPECT_EQ(rig.Attr(rig.run.month.CursorRow, rig.run.month.CursorColumn), kTodayPlainAttr) << "today marked";

  for (int i = 0; i < 2; ++i) rig.Press("Ctrl-PgUp");
  EXPECT_EQ(rig.run.month.ViewMonth, 1);
  EXPECT_EQ(rig.run.month.ViewYear, t.first_year);
  for (int i = 0; i < 3; ++i) rig.Press("Ctrl-PgDn");
  EXPECT_EQ(rig.run.month.ViewMonth, 7);
  EXPECT_EQ(rig.run.month.ViewYear, t.last_year);
}

INSTANTIATE_TEST_SUITE_P(Todays, MonthOnEveryToday, testing::ValuesIn(testing_support::kTodayDates),
                         testing_support::CaseName());

TEST(MonthDisplay, OnNewYearsDayThisYearAndNextStartsInJanuary) {
  // December, the month before, lies before the span.
  CalendarRig rig(CrLfLines({"<*>"}), false, LocalTime{2027, 1, 1, 10LL * 3600 * kSecond});
  rig.Start("1");
  EXPECT_EQ(rig.run.month.ViewMonth, 1);
  EXPECT_EQ(rig.run.month.ViewYear, 2027);
}

TEST(MonthDisplay, TwoYearSpanFollowsTheMonth) {
  // In December a span of 2 is this year and next, so January 2026 is out.
  CalendarRig rig(CrLfLines({"<*>"}));
  rig.Start("2");
  rig.Press("Ctrl-PgUp");
  EXPECT_EQ(rig.run.month.ViewYear, 2026);
  EXPECT_EQ(rig.run.month.ViewMonth, 1);
  EXPECT_EQ(rig.run.schedule.YearsBack, 0);
  EXPECT_EQ(rig.run.schedule.YearsAhead, 1);
}

TEST(MonthDisplay, ClicksOnHooksAndCells) {
  struct Case {
    int row, column;
    int want_month, want_year;  // view start after the click
    int want_row, want_column;  // cursor after it
  };
  const Case cases[] = {
      {24, 80, 12, 2026, 10, 32},  // Page Down; the cursor stays
      {4, 1, 10, 2026, 10, 32},    // Page Up
      {15, 1, 11, 2025, 10, 32},   // Ctrl-Page Up
      {15, 80, 7, 2027, 10, 32},   // Ctrl-Page Down, held at July of the last year
      {14, 40, 11, 2026, 18, 41},  // row 14 is between the bands
      {8, 25, 11, 2026, 8, 32},    // the gap between the boxes
      {8, 5, 11, 2026, 8, 4},
      {8, 57, 11, 2026, 8, 60},
      {2, 70, 11, 2026, 7, 69},  // the banner
  };
  for (const Case& c : cases) {
    CalendarRig rig(CrLfLines({"<*>"}), true);
    rig.Start();
    rig.ClickAt(c.row, c.column);
    EXPECT_EQ(rig.run.month.ViewMonth, c.want_month) << "click at " << c.row << "," << c.column;
    EXPECT_EQ(rig.run.month.ViewYear, c.want_year) << "click at " << c.row << "," << c.column;
    EXPECT_EQ(rig.run.month.CursorRow, c.want_row) << "click at " << c.row << "," << c.column;
    EXPECT_EQ(rig.run.month.CursorColumn, c.want_column) << "click at " << c.row << "," << c.column;
  }
}

TEST(MonthDisplay, MouseHooksAreDrawnOnlyWithAMouse) {
  CalendarRig with_mouse(CrLfLines({"<*>"}), true);
  with_mouse.Start();
  for (const auto& [row, column] : std::vector<std::pair<int, int>>{{4, 1}, {4, 29}, {15, 1}, {15, 80}, {24, 80}}) {
    EXPECT_EQ(with_mouse.Text(row, column, 1), "\xB0") << row << "," << column;
  }
  CalendarRig without(CrLfLines({"<*>"}));
  without.Start();
  EXPECT_EQ(without.Text(24, 80, 1), " ");
}

TEST(MonthDisplay, BlankCellClickThenDateKeyIsNotUsable) {
  CalendarRig rig(CrLfLines({"<*>"}), true);
  rig.Start();
  rig.ClickAt(7, 32);  // before 1 December
  EXPECT_EQ(rig.run.month.CursorRow, 7);
  EXPECT_EQ(rig.run.month.CursorColumn, 32);
  rig.Press("d");
  EXPECT_EQ(rig.run.pending_message, " < Not usable date! > ");
}

TEST(MonthDisplay, FooterClickWorksAsItsKey) {
  CalendarRig rig(CrLfLines({"<*>"}), true);
  rig.Start();
  rig.PlaceCursor(7, 32);  // no date
  rig.ClickAt(25, 56);     // the R of the footer
  EXPECT_EQ(rig.run.pending_message, " < Not usable date! > ");
  rig.run.pending_message.clear();
  rig.ClickAt(25, 80);
  EXPECT_EQ(rig.run.pending_message, " < Use \xB0 for paging > ");
}

// Also after a key: the shown second is still what the loop waits for,
// not every tick until it is over.
TEST(MonthDisplay, WaitingForAKeyRestsUntilTheClocksNextSecond) {
  CalendarRig rig;
  rig.Start();
  rig.run.pending_message.clear();  // its flashing has timed waits of its own
  for (const char* key : {"Right", "Left"}) {
    const size_t before = rig.script.rests_asked().size();
    const int16_t column = rig.run.month.CursorColumn;
    rig.script.Key(key, 10 * kSecond + kSecond / 2);  // mid-second
    MonthLoopPass(rig.run);
    const std::deque<int64_t>& rests = rig.script.rests_asked();
    ASSERT_GT(rests.size(), before) << key;
    for (size_t i = before; i < rests.size(); ++i) {
      EXPECT_TRUE(testing_support::StartsASecond(rests[i])) << key << ", rest " << i - before;
    }
    EXPECT_NE(rig.run.month.CursorColumn, column) << key << " acted on";
  }
}

// Row 14 holds the reminder of the cursor's date between two blanks, from
// column (80 - length) / 2 with halves taken to the even neighbour; the
// longest a line can be fills the row.
TEST(CentreReminder, CentresRow14HalvesToEvenAndTheLongestFillsIt) {
  struct Case {
    size_t length;
    int blank_column;  // of the blank before the text
  };
  const Case cases[] = {
      {78, 1},   // columns 1-80
      {77, 2},   // 1.5 taken to 2
      {19, 30},  // 30.5 taken to 30
      {20, 30},
      {17, 32},  // 31.5 taken to 32
  };
  for (const Case& c : cases) {
    CalendarRig rig(CrLfLines({"<*>"}));
    rig.Start();
    const std::string text = "21DEC26  " + std::string(c.length - 9, 'x');
    StoreText(rig.run.schedule, 2026, 12, 21, 1, text);
    rig.PlaceCursor(10, 35);
    ShowCursorReminder(rig.run);
    const int after = c.blank_column + static_cast<int>(c.length) + 1;
    EXPECT_EQ(rig.Text(14, 1, 80),
              std::string(static_cast<size_t>(c.blank_column - 1), ' ') + " " + text + " " +
                  std::string(static_cast<size_t>(80 - after), ' '))
        << c.length << " characters";
    EXPECT_EQ(rig.Attr(14, c.blank_column), kFooterAttr) << c.length << " characters";
    EXPECT_EQ(rig.Attr(14, after), kFooterAttr) << c.length << " characters";
  }
}

TEST(CentreReminder, RCreatesAReminderWithItsDatePrefix) {
  CalendarRig rig(CrLfLines({"<*>"}));
  rig.Start();
  rig.PlaceCursor(10, 38);  // 22 December
  rig.script.Key("R", kSecond);
  rig.script.Type("Lunch", 2 * kSecond);
  rig.script.Key("Enter", 3 * kSecond);
  MonthLoopPass(rig.run);
  EXPECT_EQ(SlotText(rig.run.schedule, 2026, 12, 22, 1), "22DEC26  Lunch");
  EXPECT_NE(rig.run.schedule.DirtyCount, 0);
  EXPECT_EQ(rig.Attr(10, 38), kHighlightAttr);
  EXPECT_EQ(rig.Text(14, 1, 80), std::string(32, ' ') + " 22DEC26  Lunch " + std::string(32, ' '));

  rig.Press("S");
  EXPECT_EQ(rig.File(), "22DEC26  Lunch\r\n<*>\r\n");
  EXPECT_EQ(rig.run.schedule.DirtyCount, 0);
}

TEST(CentreReminder, EmptyingSlot1LeavesSlot2Unmarked) {
  CalendarRig rig(CrLfLines({"23DEC26  First", "23DEC26  Second", "<*>"}));
  rig.Start();
  rig.PlaceCursor(10, 41);  // 23 December
  rig.script.Key("Tab", kSecond);
  rig.script.Key("Home", 2 * kSecond);
  rig.script.Key("Ctrl-End", 3 * kSecond);
  rig.script.Key("Enter", 4 * kSecond);
  MonthLoopPass(rig.run);
  EXPECT_EQ(SlotText(rig.run.schedule, 2026, 12, 23, 1), "");
  EXPECT_EQ(SlotText(rig.run.schedule, 2026, 12, 23, 2), "23DEC26  Second");
  EXPECT_EQ(rig.Attr(10, 41), kMenuAttr);
  EXPECT_EQ(rig.Text(14, 1, 80), std::string(80, ' '));
}

TEST(CentreReminder, EscChangesNothing) {
  CalendarRig rig(CrLfLines({"20DEC26  Meet Bob", "<*>"}));
  rig.Start();
  rig.script.Key("r", kSecond);
  rig.script.Type("zzz", 2 * kSecond);
  rig.script.Key("Esc", 3 * kSecond);
  MonthLoopPass(rig.run);
  EXPECT_EQ(SlotText(rig.run.schedule, 2026, 12, 20, 1), "20DEC26  Meet Bob");
  EXPECT_EQ(rig.run.schedule.DirtyCount, 0);
}

TEST(EndOfProgram, EscAtTheSpanQuestionThenNStartsAgain) {
  CalendarRig rig;
  rig.script.Key("Esc", kSecond);
  rig.script.Key("n", 2 * kSecond);
  EXPECT_EQ(RunCalendar(rig.run, ""), CalendarStep::kRestart);
  CalendarRig again;
  again.script.Key("Esc", kSecond);
  again.script.Key("y", 2 * kSecond);
  EXPECT_EQ(RunCalendar(again.run, ""), CalendarStep::kEnd);
}

TEST(EndOfProgram, SavesChangesThenAsks) {
  CalendarRig rig(CrLfLines({"a note", "<*>"}));
  rig.Start();
  rig.PlaceCursor(10, 38);
  rig.script.Key("r", kSecond);
  rig.script.Type("Tea", 2 * kSecond);
  rig.script.Key("Enter", 3 * kSecond);
  MonthLoopPass(rig.run);
  // N with notes in the undated list goes back to the month display.
  rig.script.Key("Esc", kSecond);
  rig.script.Key("n", 2 * kSecond);
  EXPECT_EQ(MonthLoopPass(rig.run), CalendarStep::kMonthLoop);
  EXPECT_EQ(rig.File(), "a note\r\n22DEC26  Tea\r\n<*>\r\n");
  rig.script.Key("Esc", kSecond);
  rig.script.Key("y", 2 * kSecond);
  EXPECT_EQ(MonthLoopPass(rig.run), CalendarStep::kEnd);
}

TEST(EndOfProgram, AFailedSaveKeepsTheOldFileAndSaysSo) {
  CalendarRig rig(CrLfLines({"20DEC26  Meet Bob", "<*>"}));
  rig.Start();
  rig.script.Key("r", kSecond);
  rig.script.Key("End", 2 * kSecond);
  rig.script.Type("!", 3 * kSecond);
  rig.script.Key("Enter", 4 * kSecond);
  MonthLoopPass(rig.run);
  // The file size limit stops the write half way, as a full disk would.
  const std::string before = rig.File();
  {
    const testing_support::FileSizeLimit limit(4);
    rig.Press("s");
  }
  EXPECT_NE(rig.run.schedule.DirtyCount, 0);
  EXPECT_NE(PageText(rig.pc.video, 0, 25, 1, 80).find("not saved"), std::string::npos);
  EXPECT_EQ(rig.File(), before);
  rig.Press("s");
  EXPECT_EQ(rig.File(), "20DEC26  Meet Bob!\r\n<*>\r\n");
}

// Another program (an import) rewrote the file while the calendar was
// open: S keeps its lines and the calendar's edit, and shows them.
TEST(Save, AnImportWhileOpenIsMergedAndSaid) {
  CalendarRig rig(CrLfLines({"A note", "05JAN27  Dentist", "<*>"}));
  rig.Start();
  testing_support::WriteHostFile(rig.drive.root() / "QELCLDR.SKD",
                                 CrLfLines({"A note", "05JAN27  Dentist", "10JAN27  Imported", "<*>"}));
  rig.script.Key("r", kSecond);
  rig.script.Type("Edited", 2 * kSecond);
  rig.script.Key("Enter", 3 * kSecond);
  MonthLoopPass(rig.run);
  rig.Press("s");
  EXPECT_EQ(rig.File(), CrLfLines({"A note", "20DEC26  Edited", "05JAN27  Dentist", "10JAN27  Imported", "<*>"}));
  EXPECT_EQ(SlotText(rig.run.schedule, 2027, 1, 10, 1), "10JAN27  Imported");
}

// A colour file that cannot be written (nor beside it) is said as the
// calendar's other messages are: the next pass flashes it. One another
// program saved since the start stays, the calendar's colours beside it.
TEST(ColourScreen, AColourFileThatCannotBeSavedIsSaid) {
  const struct {
    const char* name;
    bool blocked;  // COLOR.DAT and COLOR.DAT.NEW are directories
    const char* message;
  } cases[] = {
      {"no file can be written", true, "< COLOR.DAT could not be saved! >"},
      {"another program saved it since the start", false,
       "< COLOR.DAT changed elsewhere or unreadable!  Yours is COLOR.DAT.NEW >"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CalendarRig rig(CrLfLines({"<*>"}));
    const std::filesystem::path color = rig.drive.root() / "COLOR.DAT";
    if (c.blocked) {
      std::filesystem::create_directory(color);
      std::filesystem::create_directory(rig.drive.root() / "COLOR.DAT.NEW");
    }
    rig.Start();
    if (!c.blocked) testing_support::WriteHostFile(color, "theirs\r\n");
    rig.script.Key("R", 2 * kSecond);
    rig.script.Key("X", 3 * kSecond);
    rig.script.Key("Y", 4 * kSecond);
    rig.Press("Shift-Tab");
    EXPECT_EQ(rig.run.pending_message, c.message);
    if (!c.blocked) {
      EXPECT_EQ(testing_support::ReadHostFile(color), "theirs\r\n");
      EXPECT_TRUE(std::filesystem::is_regular_file(rig.drive.root() / "COLOR.DAT.NEW"));
    }
  }
}

TEST(StartUp, LoadMessagesAndRowsOfTheLoad) {
  CalendarRig rig(CrLfLines({"no marker here"}));
  rig.Start();
  EXPECT_EQ(rig.run.pending_message, "< End-Of-File marker '<*>' not found!  File may be incomplete! >");
  EXPECT_EQ(rig.run.schedule.UndatedCount, 1);
  EXPECT_EQ(rig.run.schedule.DirtyCount, 0);
}

// The start-up's "Please wait!" rows are shown while the store is built and
// the file read, not only drawn and drawn over.
TEST(StartUp, ThePleaseWaitRowsAreShown) {
  testing_support::WatchedMachine m;
  testing_support::WriteHostFile(m.drive.root() / "QELCLDR.SKD", CrLfLines({"A note", "<*>"}));
  std::vector<std::string> shown;
  m.console.on_present = [&](const Video& video) { shown.push_back(PageRow(video, video.shown_page(), 23)); };
  CalendarRun run(m.pc);
  StartCalendar(run, "3");
  const auto was_shown = [&](std::string_view text) {
    for (const std::string& row : shown) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(was_shown(" Please wait!   Building Far Memory Storage!  "));
  EXPECT_TRUE(was_shown("    Please wait!   Loading calendar file!      "));
}

// A calendar that was killed leaves the lock file beside QELCLDR.SKD, with
// nothing held on it. The start marks the file open and reads it through
// the lock file there, neither removing it nor making it anew; where none
// is, the mark makes the one the calendar keeps while it runs.
TEST(StartUp, TheFileIsMarkedOpenAndReadThroughOneLockFile) {
  struct Case {
    const char* name;
    bool left;  // by a calendar that was killed
    std::vector<std::string> events;
  };
  const Case cases[] = {{"a lock file left", true, {}}, {"no lock file", false, {"+.QELCLDR.SKD.lock"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CalendarRig rig(CrLfLines({"20DEC26  Meet Bob", "<*>"}));
    const std::filesystem::path lock_file = rig.drive.root() / ".QELCLDR.SKD.lock";
    if (c.left) testing_support::WriteHostFile(lock_file, "");
    testing_support::DirectoryEvents events(rig.drive.root());
    ASSERT_EQ(rig.Start(), CalendarStep::kMonthLoop);
    EXPECT_EQ(events.Read(), c.events);
    EXPECT_TRUE(std::filesystem::exists(lock_file));
    EXPECT_EQ(rig.Text(14, 32, 19), " 20DEC26  Meet Bob ");
    EXPECT_EQ(rig.run.pending_message, "");
  }
}

}  // namespace
}  // namespace qel
