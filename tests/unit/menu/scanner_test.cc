// The scanner opened with Tab from the ten-line menu (R = 10: the window
// from row 5, the highlighted line on row 10), on the scripted console:
// what it shows, its keys, what it saves, its two error paths, and dialling
// into a pseudo-terminal standing in for the modem.

#include "menu/scanner.h"

#include "menu/dialling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/pty_peer.h"
#include "tests/support/menu_editor_rig.h"

namespace qel::test {
namespace {

// The expected rows below are given relative to this one: the top border at kR - 5, the
// instruction line at kR - 4, the rule under it at kR - 3 and the first line of the list at kR -
// 2.
constexpr int kR = 10;
constexpr uint8_t kHighlightAttr = 0x1E;  // colour entry 7
constexpr uint8_t kFooterAttr = 0x60;     // colour entry 6
// A part of the instruction line is enough to tell a frame in which the scanner waits for a key in
// its list. During an edit or a call the same row shows another text, so those frames do not
// match.
constexpr char kInstructions[] = "Use cursor or key to find";
constexpr char kMissing[] = "SCAN FILE 'C:\\MENU\\QELMENU.SCN' CORRUPT OR MISSING!";
constexpr char kModemDown[] = "< Telephone Modem not active on COM2! >";
constexpr char kDialPrompt[] = "Press any <KEY> to cancel call or talk on telephone.";

// Two header lines, three entries and the end line. The file already has the form a save writes,
// so a change that is undone or adds nothing brings back these same bytes.
const std::string kCards = CrLfLines({"NAME                PHONE", "----", "Adams 555-1234", "Baker 555-9876",
                                      "Carter 555-0000", "<END>"});

// Puts a menu and a card file on the drive, plays the keys, and then reads the scanner's window
// out of the logged frames. Call Scan, or queue keys and call Run, before asking for a frame.
struct ScannerRig : EditorRig {
  // The number of display lines decides R: the ten-line menu gives row 10, a display of 16 lines
  // gives row 16, and Waiting then needs that row passed to it.
  explicit ScannerRig(const std::string& cards, std::vector<std::string> display = TenLineMenu()) {
    PutMenu({}, std::move(display));
    Put("QELMENU.SCN", cards);
  }
  // Leaves QELMENU.SCN out, for the test of the missing file.
  ScannerRig() { PutMenu({}); }
  // Tab, the keys, Esc out of the scanner and Esc out of the shell.
  void Scan(const std::vector<std::string>& keys) {
    // The keys of a case must end with the list waiting. If an edit were still open, the first Esc
    // would cancel the edit, the second would leave the scanner, and nothing would end the shell.
    Keys({"Tab"}).Keys(keys).Keys({"Esc", "Esc"});
    Run();
  }
  // The scanner's last frame while it waited: its instruction line on row
  // R - 4, its bottom border on row 25 (the rows below R - 1 are cleared
  // when it is left).
  std::string Waiting(int r = kR) const { return LastWindowShowing(r - 4, kInstructions); }
  // Goes from the newest frame back to the oldest and returns the first that has the text on the
  // row and the lower left corner of the border on row 25. The corner rules out frames in which
  // the window is already being cleared. With no such frame the result is empty, which callers
  // check before they take rows from it.
  std::string LastWindowShowing(int row, const std::string& text) const {
    const auto found = std::find_if(log.frames.rbegin(), log.frames.rend(), [&](const std::string& frame) {
      return DumpRow(frame, row).find(text) != std::string::npos && DumpRow(frame, 25)[0] == '\xC8';
    });
    return found == log.frames.rend() ? std::string() : *found;
  }
  // The 76 text columns of a list row, without the border and the column next to it on each side.
  // It looks through Waiting with the default row, so it serves the ten-line menu only.
  std::string Shown(int row) const { return DumpRow(Waiting(), row).substr(2, 76); }
  // The text on row R without its trailing blanks. On a blank row find_last_not_of gives npos, and
  // npos + 1 wraps to 0, so the result is an empty string.
  std::string Highlighted() const {
    std::string text = Shown(kR);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
};

// Fills a text up to the width that Shown returns, so that a comparison also proves the rest of
// the row blank. A longer text would be cut to 76.
std::string Padded(std::string text) {
  text.resize(76, ' ');
  return text;
}

TEST(Scanner, OpensWithTheFirstEntryOnRowRAndTheHeaderAboveIt) {
  ScannerRig rig(kCards);
  rig.Scan({});
  const std::string frame = rig.Waiting();
  ASSERT_FALSE(frame.empty());
  EXPECT_NE(DumpRow(frame, kR - 5).find("[ SCANNER ]"), std::string::npos);
  EXPECT_EQ(DumpRow(frame, kR - 5)[0], '\xC9');
  EXPECT_EQ(DumpRow(frame, kR - 4).substr(1, 78),
            "    Use cursor or key to find, <F1> for help, <Tab> to edit, <Esc> to exit:   ");
  EXPECT_EQ(DumpRow(frame, kR - 3), "\xCC" + std::string(78, '\xCD') + "\xB9");
  EXPECT_EQ(DumpAttr(frame, kR - 3, 40), kMenuAttr);
  // Index 0 belongs to row 8, so index 2, the first entry, falls on row 10, the one row expected
  // in the highlight colour. The empty text at the end checks that row 14, after the end line, is
  // blank.
  const std::vector<std::string> rows = {"NAME                PHONE", "----", "Adams 555-1234", "Baker 555-9876",
                                         "Carter 555-0000", "<END>", ""};
  for (size_t i = 0; i < rows.size(); ++i) {
    const int row = kR - 2 + static_cast<int>(i);
    EXPECT_EQ(rig.Shown(row), Padded(rows[i])) << "row " << row;
    EXPECT_EQ(DumpAttr(frame, row, 5), row == kR ? kHighlightAttr : kPromptAttr) << "row " << row;
  }
  EXPECT_EQ(DumpRow(frame, 25)[0], '\xC8');
  // Nothing changed, nothing written; the menu's rows come back.
  EXPECT_EQ(rig.Get("QELMENU.SCN"), kCards);
  EXPECT_EQ(DumpRow(rig.log.frames.back(), kR), TenLineMenu()[kR - 1]);
}

struct MoveCase {
  std::vector<std::string> keys;
  std::string highlighted;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
  for (const std::string& key : c.keys) *os << key << ' ';
}

TEST(Scanner, KeysAndLetterSearchMoveTheHighlight) {
  const std::string cards =
      CrLfLines({"Head one", "Head two", "Smith 1", "adams 2", "Sears 3", "Baker 4", "Stone 5", "<END>"});
  const MoveCase cases[] = {
      {{"S"}, "Sears 3"},
      {{"s"}, "Sears 3"},                 // the key is folded to upper case
      {{"S", "S"}, "Stone 5"},
      {{"S", "S", "S"}, "Sears 3"},       // from the last entry: again from the fourth line
      {{"B"}, "Baker 4"},
      {{"a"}, "Stone 5"},                 // the line side is not folded: nothing found, the last entry
      {{"End"}, "Stone 5"},               // the end line is never highlighted
      {{"PgDn", "PgDn"}, "Stone 5"},
      {{"End", "PgUp"}, "Smith 1"},       // at least the third line
      {{"End", "Home"}, "Smith 1"},
      {{"Up"}, "Head two"},
      {{"Up", "Up", "Up", "Up"}, "Head one"},
      {{"Down", "Enter", "Space", "Right"}, "adams 2"},  // keys without a meaning
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    // A new rig for each case, so that no highlight or file is carried over from the one before.
    ScannerRig rig(cards);
    rig.Scan(c.keys);
    EXPECT_EQ(rig.Highlighted(), c.highlighted);
  }
}

struct SaveCase {
  const char* what;
  std::string cards;
  std::vector<std::string> keys;
  std::string saved;
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.what; }

TEST(Scanner, EscSavesOnlyAfterAChange) {
  // The line ends are bare LF so that a save can be seen: an inserted blank line is not written,
  // and the change to CR LF is then the one trace of the rewriting.
  const std::string lf_cards = "H1\nH2\nAdams\nBaker\nCarter\n<END>\n";
  // Without an end line any save shows, because it adds one. The cases that expect these bytes
  // unchanged therefore prove that nothing was written, not merely that the same lines were.
  const std::string unended = CrLfLines({"H1", "H2", "Adams", "Baker"});
  // In the case that moves a line, Del takes out Adams and the highlight is on Baker; Down goes to
  // Carter, and Ctrl-R puts Adams in before it, which gives Baker, Adams, Carter.
  const SaveCase cases[] = {
      {"Insert: rewritten without the blank line", lf_cards, {"Ins"},
       CrLfLines({"H1", "H2", "Adams", "Baker", "Carter", "<END>"})},
      {"Delete then Ctrl-R on another line moves the line", kCards, {"Del", "Down", "Ctrl-R"},
       CrLfLines({"NAME                PHONE", "----", "Baker 555-9876", "Adams 555-1234", "Carter 555-0000", "<END>"})},
      {"Delete on a header line", kCards, {"Up", "Up", "Del"},
       CrLfLines({"----", "Adams 555-1234", "Baker 555-9876", "Carter 555-0000", "<END>"})},
      {"an edit: the end line added to a file without one", unended, {"Tab", "End", "x", "Enter"},
       CrLfLines({"H1", "H2", "Adamsx", "Baker", "<END>"})},
      {"an edit of a header line", unended, {"Up", "Up", "Tab", "End", "!", "Enter"},
       CrLfLines({"H1!", "H2", "Adams", "Baker", "<END>"})},
      {"Ctrl-R with nothing deleted adds a blank line, not saved", unended, {"Ctrl-R"},
       CrLfLines({"H1", "H2", "Adams", "Baker", "<END>"})},
      {"an edit cancelled", unended, {"Tab", "End", "x", "Esc"}, unended},
      {"an edit accepted unchanged", unended, {"Tab", "Enter"}, unended},
      {"moving and searching", unended, {"Down", "B", "Home", "Up"}, unended},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    ScannerRig rig(c.cards);
    rig.Scan(c.keys);
    EXPECT_EQ(rig.Get("QELMENU.SCN"), c.saved);
  }
}

TEST(Scanner, InsertTellsThatBlankLinesAreNotSaved) {
  ScannerRig rig(kCards);
  // The keys are queued here and not through Scan because the message needs a pause to be shown:
  // keys that are already waiting are taken before a frame goes out.
  rig.Keys({"Tab", "Ins"}).Pause(3).Keys({"Esc", "Esc"});
  rig.Run();
  const std::string frame = rig.FrameShowing(kR, "< Blank lines are not saved. >");
  ASSERT_FALSE(frame.empty());
  // The message with a blank on either side is 32 characters long, and centred in 80 columns it
  // starts at (80 - 32) / 2 = 24.
  EXPECT_EQ(DumpRow(frame, kR).substr(24, 32), " < Blank lines are not saved. > ");
  EXPECT_EQ(DumpAttr(frame, kR, 30), kFooterAttr);
  // The new blank line has taken the highlighted row, and the entry that was there has moved down
  // by one.
  EXPECT_EQ(rig.Highlighted(), "");
  EXPECT_EQ(rig.Shown(kR + 1), Padded("Adams 555-1234"));
}

// Enter is pressed without any typing, yet the file changes, because the edit holds 76 characters:
// of the 105 in the line, "Long " and 71 of the 100 L remain.
TEST(Scanner, TheEditedLineIsMarkedAndCutTo76Characters) {
  const std::string long_line = "Long " + std::string(100, 'L');
  ScannerRig rig(CrLfLines({"H1", "H2", long_line, "<END>"}));
  rig.Scan({"Tab", "Enter"});
  const std::string editing = rig.FrameShowing(kR - 4, "Press <F1> for help,  <Esc> to cancel,");
  ASSERT_FALSE(editing.empty());
  EXPECT_EQ(DumpRow(editing, kR - 4).substr(1, 78),
            "       Press <F1> for help,  <Esc> to cancel,  or <ENTER> when correct.       ");
  // The two marks stand in columns 1 and 78, counted from 0, right beside the 76 text columns 2 to
  // 77.
  EXPECT_EQ(DumpRow(editing, kR)[1], '\xB1');
  EXPECT_EQ(DumpRow(editing, kR)[78], '\xB1');
  EXPECT_EQ(rig.Get("QELMENU.SCN"), CrLfLines({"H1", "H2", long_line.substr(0, 76), "<END>"}));
}

TEST(Scanner, NoCardFileFlashesTheMissingMessageAndDoesNotOpen) {
  ScannerRig rig;
  // One Esc is enough here: the scanner did not open, so the key goes to the menu and ends the
  // shell.
  rig.Keys({"Tab"}).Pause(5).Keys({"Esc"});
  rig.Run();
  EXPECT_FALSE(rig.FrameShowing(25, kMissing).empty());
  EXPECT_TRUE(rig.FrameShowing(kR - 5, "[ SCANNER ]").empty());
  EXPECT_FALSE(rig.Has("QELMENU.SCN"));
}

TEST(Scanner, BadCardFilesNeitherCrashNorShrinkOnDisk) {
  // 1024 lines with no end line, one more than the limit before the end position is even counted.
  std::string too_long;
  for (int i = 0; i < 1024; ++i) too_long += "Card " + std::to_string(i) + "\r\n";
  // The length 5 is passed because the bytes begin with a NUL, at which a plain C string would
  // end.
  const std::string binary = "H1\r\nH2\r\n" + std::string("\x00\x01\x02\xFF\x7F", 5) + "\r\n" + std::string(1 << 20, 'M') +
                             "\r\nLast\r\n<END>\r\nafter the end\r\n\x1A tail";
  struct Case {
    const char* what;
    std::string cards;
    bool opens;
  };
  const Case cases[] = {
      {"more than 1023 lines", too_long, false},
      {"binary bytes, a 1 MB line and bytes after the end line", binary, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScannerRig rig(c.cards);
    // A change that adds nothing: an inserted blank line.
    rig.Keys({"Tab", "Down", "Ins"}).Pause(5).Keys({"Esc", "Esc"});
    rig.Run();
    // An opened scanner shows no missing message, so an empty result must go with opens being
    // true.
    EXPECT_EQ(rig.FrameShowing(25, kMissing).empty(), c.opens);
    EXPECT_EQ(rig.Get("QELMENU.SCN"), c.cards);
  }
}

TEST(Scanner, TheLongLineShowsItsFirst76Characters) {
  ScannerRig rig(CrLfLines({"H1", "H2", std::string(1 << 20, 'M'), "<END>"}));
  rig.Scan({});
  EXPECT_EQ(rig.Shown(kR), std::string(76, 'M'));
}

TEST(Scanner, HelpWindowStaysAboveTheList) {
  // Sixteen display lines: R = 16, the help window on rows 4 to 9.
  ScannerRig rig(kCards, NumberedLines(16));
  // Time after Down for the frame to go out: keys still queued are taken first.
  rig.Keys({"Tab", "F1", "Down"}).Pause(1).Keys({"Esc", "Esc"});
  rig.Run();
  // Row 16 is passed because the default would look for the instruction line on row 6, where this
  // display does not have it.
  const std::string frame = rig.Waiting(16);
  ASSERT_FALSE(frame.empty());
  EXPECT_NE(DumpRow(frame, 4).find("[ SCANNER HELP WINDOW ]"), std::string::npos);
  EXPECT_EQ(DumpRow(frame, 5).substr(4, 67), "Press any <KEY> to find a line       <Tab> to edit highlighted line");
  EXPECT_EQ(DumpRow(frame, 8).substr(4, 29), "<Backspace> to dial telephone");
  EXPECT_EQ(DumpRow(frame, 16).substr(2, 14), "Baker 555-9876");
}

TEST(Scanner, HelpWindowPushedOverTheWindowStaysOnTop) {
  ScannerRig rig(kCards);
  rig.Scan({"F1", "Down", "Down"});
  // The frame is found by the help text on row 2. The help window starts on row 1 and is six rows
  // high, so it covers row 6, the instruction line that Waiting looks for.
  const std::string last = rig.LastWindowShowing(2, "Press any <KEY> to find a line");
  ASSERT_FALSE(last.empty());
  EXPECT_NE(DumpRow(last, 1).find("[ SCANNER HELP WINDOW ]"), std::string::npos);
  EXPECT_EQ(DumpRow(last, kR).substr(2, 15), "Carter 555-0000");
}

// Connects the serial port to a pseudo-terminal whose other end the test reads. The settings are
// made in the constructor's body because peer, a member of this struct, is built after the base.
struct DialRig : ScannerRig {
  explicit DialRig(const std::string& cards) : ScannerRig(cards) {
    EXPECT_TRUE(peer.ok());
    pc.serial.set_settings({peer.path(), 2400, 3000});
  }
  testing_support::PtyPeer peer;
};

TEST(Scanner, BackspaceDialsTheDigitsOfTheFirst25CharactersAndAKeyHangsUp) {
  DialRig rig(CrLfLines({"H1", "H2", "Adams (office) 555-1234", "A name that runs past col 25 555-9999", "<END>"}));
  rig.Scan({"Backspace", "x", "Down", "Backspace", "Enter"});
  // The second entry is dialled without a number: its first 25 characters end with "col", so
  // neither the 25 nor 555-9999 counts. Each call is closed by an ATH when a key is pressed.
  const std::string sent = "ATDT 5551234\r\nATH\r\nATDT \r\nATH\r\n";
  EXPECT_EQ(rig.peer.Received(sent.size()), sent);
  const std::string asking = rig.FrameShowing(kR - 4, kDialPrompt);
  ASSERT_FALSE(asking.empty());
  EXPECT_EQ(DumpAttr(asking, kR - 4, 20), kErrorAttr);
  EXPECT_EQ(DumpRow(asking, kR - 4)[0], '\xBA');
  EXPECT_EQ(DumpRow(asking, kR - 4)[79], '\xBA');
  EXPECT_EQ(DumpAttr(asking, kR - 4, 80), kMenuAttr);
  // The key that hangs up is taken: "x" searched for nothing.
  EXPECT_EQ(rig.Highlighted(), "A name that runs past col 25 555-9999");
}

// Only the first 25 characters are dialled: a digit in column 25 is, one in
// column 26 is not.
TEST(Scanner, DialsTheDigitsUpToColumn25) {
  struct Case {
    std::string line;
    std::string command;
  };
  // Characters that are not digits use up columns too: the colon in the second line moves the
  // final 4 to column 26, and it is lost. Of the 28 digits in the third line the first 25 remain.
  const Case cases[] = {
      {"Somebody at home 555-1234", "ATDT 5551234"},    // 25 characters, the last a digit
      {"Somebody at home: 555-1234", "ATDT 555123"},    // the 26th a digit
      {"0123456789012345678901234567", "ATDT 0123456789012345678901234"},
      {"(0044) 20-7946 0000", "ATDT 00442079460000"},
      {"", "ATDT "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DialCommand(c.line), c.command) << "\"" << c.line << "\"";
  }
}

TEST(Scanner, AModemThatCannotBeOpenedLeavesWithoutSaving) {
  ScannerRig rig(kCards);
  rig.pc.serial.set_settings({(rig.drive.root() / "no-such-port").string(), 2400, 3000});
  // A single Esc follows Backspace, since the failed dialling itself leaves the scanner and the
  // shell is back in its menu.
  rig.Keys({"Tab", "Ins"}).Pause(3).Keys({"Backspace"}).Pause(5).Keys({"Esc"});
  rig.Run();
  const std::string flashed = rig.FrameShowing(25, kModemDown);
  ASSERT_FALSE(flashed.empty());
  // The menu's own row is back while the message flashes, so the window was closed first.
  EXPECT_EQ(DumpRow(flashed, kR).substr(0, 80), TenLineMenu()[kR - 1]);
  EXPECT_EQ(rig.Get("QELMENU.SCN"), kCards);
}

}  // namespace
}  // namespace qel::test
