// The undated reminders and notes window on the scripted console: the line
// it opens on, Insert, Delete and Ctrl-R, find by letter, edits and the
// list's own tidying, the 512-line limit, the help panel over the window,
// the key's echo and what counts as a change.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "calendar/calendar_run.h"
#include "calendar/month_loop.h"
#include "calendar/notes.h"
#include "calendar/schedule.h"
#include "platform/machine/scripted_console.h"
#include "tests/support/calendar_rig.h"
#include "tests/support/virtual_time.h"

namespace qel {
namespace {

using test::kSecond;
// Longer than the help panel takes to grow.
constexpr int64_t kPanelGrown = 5 * kSecond;

// EGA default attributes of the colour entries.
constexpr uint8_t kPromptsAttr = 0x30;    // 2 Prompts/Messages: the other lines
constexpr uint8_t kHighlightAttr = 0x1E;  // 7 Highlight color: the current line
constexpr uint8_t kPlainAttr = 0x0F;      // 10 blank rows


// The screen as it stood when a key arrived.
struct Seen {
  std::string page;  // PageDump: character and attribute of every cell
  int cursor_row;
  int cursor_column;
  std::string Text(int row, int column, int length) const {
    std::string text;
    for (int i = 0; i < length; ++i) text += page[Cell(row, column + i)];
    return text;
  }
  uint8_t Attr(int row, int column) const { return static_cast<uint8_t>(page[Cell(row, column) + 1]); }
  static size_t Cell(int row, int column) { return static_cast<size_t>(((row - 1) * 80 + column - 1) * 2); }
};

std::string Line78(const std::string& text) { return text + std::string(78 - text.size(), ' '); }

// The calendar started with a three-year span on Sunday 20 December 2026
// and an empty schedule; the undated list then set as a test needs it and
// the window opened over the month display with keys queued one second
// apart. The screen is kept as it stood when each key arrived.
struct NotesRig : testing_support::CalendarFixture<NotesRig> {
  explicit NotesRig(const std::vector<std::string>& notes = {}) : CalendarFixture(ScheduleOf({})) {
    console.on_key = [this] { seen.push_back({PageDump(pc.video, 0), pc.video.cursor_row(), pc.video.cursor_col()}); };
    StartCalendar(run, "3");
    for (const std::string& note : notes) AddNote(note);
  }

  // Opens the window from the date (day 0: none) and runs it until Esc.
  void Show(int16_t year = 2026, int16_t month = 12, int16_t day = 0) { ShowNotes(run, {year, month, day, 1}); }

  // The current line's text when the last key (the closing Esc) arrived.
  std::string CurrentAtEsc() const {
    std::string text = seen.back().Text(14, 2, 78);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  std::vector<Seen> seen;
};

TEST(Notes, OpensOnTheFirstLineFromLine2CarryingTheDate) {
  struct Case {
    const char* name;
    std::vector<std::string> notes;
    int16_t day;  // of December 2026; 0 for no date
    std::string want;
  };
  const Case cases[] = {
      {"a later line too", {"22DEC26  First", "Other", "22DEC26  Second", "22DEC26  Third"}, 22, "22DEC26  Second"},
      {"line 1 only", {"22DEC26  First", "Other", "23DEC26  Next day"}, 22, "22DEC26  First"},
      {"none", {"Other", "Another"}, 22, "Other"},
      {"yearly form is not the prefix", {"Other", "22DEC    Yearly"}, 22, "Other"},
      {"no date", {"Other", "00DEC26  Zero"}, 0, "Other"},
  };
  for (const Case& c : cases) {
    NotesRig rig(c.notes);
    rig.Key("Esc").Show(2026, 12, c.day);
    EXPECT_EQ(rig.CurrentAtEsc(), c.want) << c.name;
  }
}

TEST(Notes, WindowShowsLinesAroundTheCurrentOne) {
  NotesRig rig({"Other", "22DEC26  Second", "Three", "Four", "Five", "Six", "Seven", "Eight"});
  rig.Key("Esc").Show(2026, 12, 22);
  const Seen& screen = rig.seen.back();
  EXPECT_EQ(screen.Text(11, 3, 76),
            " <F1> for help, <KEY> or cursor to find, <Tab> to edit, or <Esc> to return: ");
  EXPECT_EQ(screen.Text(12, 1, 80), "\xCC" + std::string(78, '\xCD') + "\xB9");
  EXPECT_EQ(screen.Text(10, 25, 31), "[ UNDATED REMINDERS AND NOTES ]");
  const char* const want[] = {"Other", "22DEC26  Second", "Three", "Four", "Five", "Six", "Seven"};
  for (int row = 13; row <= 19; ++row) {
    EXPECT_EQ(screen.Text(row, 2, 78), Line78(want[row - 13])) << "row " << row;
    EXPECT_EQ(screen.Attr(row, 2), row == 14 ? kHighlightAttr : kPromptsAttr) << "row " << row;
  }
  // Line 0 and lines past 512 show as blanks.
  NotesRig top({"One", "Two"});
  top.Keys({"Up", "Esc"}).Show();
  EXPECT_EQ(top.seen.back().Text(13, 2, 78), std::string(78, ' '));
  EXPECT_EQ(top.seen.back().Text(14, 2, 78), Line78("One"));
}

TEST(Notes, InsertDeleteAndRetrieve) {
  struct Case {
    const char* name;
    std::vector<std::string> notes;
    std::vector<std::string> keys;  // from line 1; Esc follows
    std::vector<std::string> want;
    std::string want_deleted;
  };
  const Case cases[] = {
      {"Delete then Ctrl-R elsewhere moves a line",
       {"A", "B", "C", "D"},
       {"Down", "Del", "End", "Ctrl-R"},
       {"A", "C", "B", "D"},
       "B"},
      {"Delete with two lines only copies", {"A", "B"}, {"Down", "Del"}, {"A", "B"}, "B"},
      {"Delete with three lines removes", {"A", "B", "C"}, {"Down", "Del"}, {"A", "C"}, "B"},
      {"Insert opens an empty line", {"A", "B", "C"}, {"Down", "Ins"}, {"A", "", "B", "C"}, ""},
      {"Ctrl-R twice puts two copies", {"A", "B", "C"}, {"Del", "Ctrl-R", "Ctrl-R"}, {"A", "A", "B", "C"}, "A"},
  };
  for (const Case& c : cases) {
    NotesRig rig(c.notes);
    rig.Keys(c.keys).Key("Esc").Show();
    EXPECT_EQ(rig.Notes(), c.want) << c.name;
    EXPECT_EQ(rig.run.notes.DeletedLine, c.want_deleted) << c.name;
  }
}

TEST(Notes, DeletedLineSurvivesClosingTheWindow) {
  NotesRig rig({"A", "B"});
  rig.Keys({"Down", "Del", "Esc", "Ctrl-R", "Esc"});
  rig.Show();
  rig.Show();
  EXPECT_EQ(rig.Notes(), (std::vector<std::string>{"B", "A", "B"}));
}

TEST(Notes, CursorKeys) {
  const std::vector<std::string> notes = {"One", "", "", "Four", "Five", "Six", "Seven", "Eight", "Nine"};
  struct Case {
    std::vector<std::string> keys;  // from line 1
    std::string want;               // the current line's text
  };
  const Case cases[] = {
      {{"Down"}, "Four"},                  // over the empty lines
      {{"Down", "Up"}, ""},
      {{"Up"}, "One"},                     // held at line 1
      {{"PgDn"}, "Six"},
      {{"PgDn", "PgDn"}, ""},              // held at the line after the last
      {{"PgDn", "PgDn", "Up"}, "Nine"},
      {{"End", "PgUp"}, "Four"},
      {{"End", "Home"}, "One"},
      {{"End", "Down", "Down"}, ""},
  };
  for (const Case& c : cases) {
    NotesRig rig(notes);
    rig.Keys(c.keys).Key("Esc").Show();
    EXPECT_EQ(rig.CurrentAtEsc(), c.want) << c.keys.size() << " keys, the last " << c.keys.back();
  }
}

TEST(Notes, FindByLetter) {
  const std::vector<std::string> notes = {"apple", "Banana", "avocado", "cherry", "Apricot"};
  struct Case {
    std::vector<std::string> keys;  // from line 1
    std::string want;
  };
  const Case cases[] = {
      {{"a"}, "avocado"},               // the search starts after the current line
      {{"a", "A"}, "Apricot"},          // the same letter again: the next one
      {{"a", "a", "a"}, "apple"},       // after the last line, from the top
      {{"End", "a"}, "apple"},          // on the last line, from the top
      {{"b"}, "Banana"},                // in capitals, either way
      {{"C"}, "cherry"},
      {{"z"}, "Apricot"},               // no match: the last line
      {{"Down", "Down", "Down", "Down", "Down", "a"}, "apple"},  // from the line after the last
  };
  for (const Case& c : cases) {
    NotesRig rig(notes);
    rig.Keys(c.keys).Key("Esc").Show();
    EXPECT_EQ(rig.CurrentAtEsc(), c.want) << c.keys.size() << " keys, the last " << c.keys.back();
  }
}

TEST(Notes, EditsAndTheListsOwnTidying) {
  struct Case {
    const char* name;
    std::vector<std::string> notes;
    std::vector<std::string> keys;  // before the edit, from line 1
    std::string typed;              // replaces the line
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"Tab on line 1 of an empty list", {}, {}, "First note", {"First note"}},
      {"typed after the last line joins", {"A", "B"}, {"End", "Down"}, "C", {"A", "B", "C"}},
      {"emptying the last line shortens", {"A", "B", "C"}, {"End"}, "", {"A", "B"}},
      {"empty lines before it go too", {"A", "", "C"}, {"End"}, "", {"A"}},
      {"an inner line emptied stays", {"A", "B", "C"}, {"Down"}, "", {"A", "", "C"}},
  };
  for (const Case& c : cases) {
    NotesRig rig(c.notes);
    rig.Keys(c.keys).Keys({"Tab", "Home", "Ctrl-End"});
    if (!c.typed.empty()) rig.Type(c.typed);
    rig.Keys({"Enter", "Esc"}).Show();
    EXPECT_EQ(rig.Notes(), c.want) << c.name;
  }
}

TEST(Notes, EditFooterAndField) {
  NotesRig rig({"Alpha", "Beta"});
  rig.Keys({"Tab", "Esc", "Esc"}).Show();
  const Seen& editing = rig.seen[1];
  // The editor's own footer replaces the one written before it, on the row
  // that one left the cursor on.
  EXPECT_NE(editing.Text(25, 1, 80).find("[ Press <F1> for help, <Enter> when correct, <Esc> to cancel edit ]"),
            std::string::npos)
      << editing.Text(25, 1, 80);
  EXPECT_EQ(editing.Text(13, 2, 78), std::string(78, ' '));
  EXPECT_EQ(editing.Text(15, 2, 78), Line78("Beta"));
  EXPECT_EQ(editing.Text(14, 2, 78), "Alpha" + std::string(73, '\xB0'));
  EXPECT_EQ(editing.Attr(14, 2), 0x20) << "3 Block displays";
  EXPECT_EQ(rig.Notes(), (std::vector<std::string>{"Alpha", "Beta"}));
}

TEST(Notes, InsertAndRetrieveDoNothingAt512Lines) {
  std::vector<std::string> notes;
  for (int i = 1; i <= 512; ++i) notes.push_back("Line " + std::to_string(i));
  for (const char* key : {"Ins", "Ctrl-R"}) {
    NotesRig rig(notes);
    rig.run.notes.DeletedLine = "Deleted before";
    rig.Keys({"End", key, "Home", key, "Esc"}).Show();
    EXPECT_EQ(rig.Notes(), notes) << key;
    EXPECT_EQ(rig.run.schedule.DirtyCount, 0) << key;
  }
}

TEST(Notes, HelpPanelStaysAboveTheWindowWhileKeysWork) {
  NotesRig rig({"One", "Two", "Three", "Four"});
  const std::string before = PageDump(rig.pc.video, 0);
  const int16_t depth = rig.run.windows.WindowDepth;
  // The panel grows for about two seconds.
  rig.Keys({"F1", "Down", "F1", "Down", "Esc"}, kPanelGrown).Show();

  ASSERT_EQ(rig.seen.size(), 5u);
  for (const size_t i : {2u, 4u}) {
    const Seen& screen = rig.seen[i];
    EXPECT_EQ(screen.Text(3, 4, 1), "\xC9") << "key " << i;
    EXPECT_NE(screen.Text(3, 4, 73).find("[ NOTES HELP WINDOW ]"), std::string::npos) << screen.Text(3, 4, 73);
    EXPECT_EQ(screen.Text(3, 76, 1), "\xBB") << "key " << i;
    const std::string help[] = {
        "Press any <KEY> to find a line       <Tab> to edit highlighted line",
        "<Page> keys step by five          <Insert> to create a blank line",
        "<Home> for top of file            <Delete> to remove a line",
        "<End>  for bottom of file         <Ctrl-R> to retrieve deleted line",
    };
    for (int row = 4; row <= 7; ++row) {
      const std::string& line = help[row - 4];
      EXPECT_EQ(screen.Text(row, 7, static_cast<int>(line.size())), line) << "key " << i;
    }
    EXPECT_EQ(screen.Attr(4, 7), 0x5D) << "9 Text in windows";
    EXPECT_EQ(screen.Text(8, 4, 1), "\xC8") << "key " << i;
    EXPECT_EQ(screen.Text(8, 76, 1), "\xBC") << "key " << i;
    EXPECT_EQ(screen.Text(10, 1, 1), "\xC9") << "the window below it, key " << i;
  }
  EXPECT_EQ(rig.seen[2].Text(14, 2, 78), Line78("Two"));
  EXPECT_EQ(rig.seen[4].Text(14, 2, 78), Line78("Three"));

  // Rows 1-24 come back; row 25 was the key's echo row.
  const std::string after = PageDump(rig.pc.video, 0);
  EXPECT_EQ(after.substr(0, 24 * 160), before.substr(0, 24 * 160));
  EXPECT_EQ(rig.run.windows.WindowDepth, depth);
}

TEST(Notes, KeysAreReadOnTheBlankedRow25) {
  // A letter's echo lands where the cursor waits, at row 25, column 1,
  // and is blanked before the next key: the window's frame stays whole.
  NotesRig rig({"apple", "Banana", "cherry"});
  rig.Keys({"b", "c", "x", "1", "Esc"}).Show();
  for (const Seen& screen : rig.seen) {
    EXPECT_EQ(screen.cursor_row, 25);
    EXPECT_EQ(screen.cursor_column, 1);
    EXPECT_EQ(screen.Text(25, 1, 80), std::string(80, ' '));
    EXPECT_EQ(screen.Attr(25, 1), kPlainAttr);
    EXPECT_EQ(screen.Attr(25, 80), kPlainAttr);
  }
  const Seen& last = rig.seen.back();
  for (int row = 13; row <= 19; ++row) {
    EXPECT_EQ(last.Text(row, 1, 1), "\xBA") << "row " << row;
    EXPECT_EQ(last.Text(row, 80, 1), "\xBA") << "row " << row;
  }
  EXPECT_EQ(last.Text(20, 1, 80), "\xC8" + std::string(78, '\xCD') + "\xBC");
}

TEST(Notes, ChangesCountedOnDeleteRetrieveAndChangedEditsOnly) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;  // from line 1 of "A", "B", "C"; Esc follows
    std::string typed;              // typed after the keys, then the last keys
    std::vector<std::string> last;
    bool want_change;
  };
  const Case cases[] = {
      {"Delete", {"Del"}, "", {}, true},
      {"Ctrl-R", {"Ctrl-R"}, "", {}, true},
      {"Insert", {"Ins"}, "", {}, false},
      {"an edit with a new text", {"Tab"}, "x", {"Enter"}, true},
      {"an edit left as it was", {"Tab", "Enter"}, "", {}, false},
      {"an edit cancelled", {"Tab"}, "x", {"Esc"}, false},
      {"moving and finding", {"Down", "PgDn", "PgUp", "End", "Home", "b", "Up"}, "", {}, false},
  };
  for (const Case& c : cases) {
    NotesRig rig({"A", "B", "C"});
    rig.Keys(c.keys);
    if (!c.typed.empty()) rig.Type(c.typed);
    rig.Keys(c.last).Key("Esc").Show();
    EXPECT_EQ(rig.run.schedule.DirtyCount != 0, c.want_change) << c.name;
  }
}

}  // namespace
}  // namespace qel
