#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/menu_editor_rig.h"
#include "menu/edit_display.h"
#include "screenlib/sound/sounds.h"

namespace qel::test {
namespace {

using Lines = std::vector<std::string>;

// Up to and including the end marker, and what follows it.
Lines WithTrailer(Lines lines, const Lines& trailer) {
  lines.push_back("<*>");
  lines.insert(lines.end(), trailer.begin(), trailer.end());
  return lines;
}

// A file a save would change: LF line ends.
std::string LfLines(const Lines& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\n";
  return bytes;
}

Lines Inserted(Lines lines, int row, const std::string& line) {
  lines.insert(lines.begin() + row - 1, line);
  return lines;
}

Lines Moved(Lines lines, int from_row, int to_row) {
  const std::string line = lines[static_cast<size_t>(from_row - 1)];
  lines.erase(lines.begin() + from_row - 1);
  lines.insert(lines.begin() + to_row - 1, line);
  return lines;
}

std::vector<double> Note40() {
  testing_support::TestMachine reference;
  int16_t note = 40;
  int16_t length = 10;
  PlayNote(reference.pc, 2.0, note, length);
  std::vector<double> freqs;
  for (const auto& tone : reference.sink.tones) freqs.push_back(tone.freq_hz);
  return freqs;
}

std::vector<double> Frequencies(const EditorRig& rig) {
  std::vector<double> freqs;
  for (const auto& tone : rig.sink.tones) freqs.push_back(tone.freq_hz);
  return freqs;
}

// Ctrl-E on a 20-line display starts on row 17.
const std::vector<std::string> kUp5 = {"Up", "Up", "Up", "Up", "Up"};
const std::vector<std::string> kUp7 = {"Up", "Up", "Up", "Up", "Up", "Up", "Up"};

TEST(EditDisplay, DeleteOnRow12ThenRetrieveOnRow5MovesTheLine) {
  struct Case {
    std::string name;
    std::vector<std::string> between;  // keys between Delete and the Ups to row 5
  };
  const Case cases[] = {
      {"in one edit", {}},
      // The retrieve buffer outlives the edit that filled it.
      {"across two edits", {"Enter", "Ctrl-E", "Up", "Up", "Up", "Up"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRig rig;
    rig.PutMenu({});
    rig.Put("QELMENU.DAT", CrLfLines(WithTrailer(NumberedLines(20), {"kept 1", "kept 2"})));
    rig.Keys({"Ctrl-E"}).Keys(kUp5).Keys({"Del"}).Keys(c.between).Keys(kUp7).Keys({"Ctrl-R", "Enter", "Esc"});
    rig.Run();
    EXPECT_EQ(FileLines(rig.Get("QELMENU.DAT")),
              WithTrailer(Moved(NumberedLines(20), 12, 5), {"kept 1", "kept 2"}));
  }
}

TEST(EditDisplay, OnlyEnterAfterAChangeWritesTheFile) {
  struct Case {
    std::vector<std::string> keys;  // after Ctrl-E
    Lines written;                  // empty: the file is not written
  };
  const Lines ten = TenLineMenu();
  const Lines inserted = Inserted(ten, 7, kBlankDisplayLine);
  const Case cases[] = {
      {{"Ins", "Ins", "Del", "Esc"}, {}},
      {{"Down", "Up", "Enter"}, {}},
      {{"x", "Enter"}, {}},
      {{"Ins", "Enter"}, WithTrailer(inserted, {})},
      {{"R", "Enter"}, WithTrailer(inserted, {})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    EditorRig rig;
    rig.PutMenu({});
    const std::string lf = LfLines(WithTrailer(ten, {}));
    rig.Put("QELMENU.DAT", lf);
    rig.Keys({"Ctrl-E"}).Keys(c.keys).Keys({"Esc"});
    rig.Run();
    if (c.written.empty()) {
      EXPECT_EQ(rig.Get("QELMENU.DAT"), lf);
    } else {
      EXPECT_EQ(FileLines(rig.Get("QELMENU.DAT")), c.written);
    }
  }
}

TEST(EditDisplay, EscLeavesTheMenuAsItsFileHasIt) {
  EditorRig rig;
  rig.PutMenu({{1, "WP,,"}});
  rig.Keys({"Ctrl-E", "Ins", "Ins", "R", "Esc", "a"});
  rig.Run();
  ASSERT_EQ(rig.actions.hand_offs, std::vector<std::string>{"WP||"});
  // Row 2 shows the date and the clock; nothing of the editor stays below.
  const std::string& last = rig.log.frames.back();
  for (int row = 3; row <= 10; ++row) EXPECT_EQ(DumpRow(last, row), TenLineMenu()[static_cast<size_t>(row - 1)]);
  for (int row = 11; row <= 13; ++row) EXPECT_EQ(DumpRow(last, row), std::string(80, ' ')) << "row " << row;
}

TEST(EditDisplay, TheEditorsScreen) {
  EditorRig rig;
  rig.PutMenu({});
  rig.Keys({"Ctrl-E", "Up", "Esc", "Esc"});
  rig.Run();
  const std::string prompt = "  Use <Insert>/<Delete> add/remove line, <R>etrieve, <E>dit, or <Esc> to quit:  ";
  const std::string first = rig.FrameShowing(11, prompt);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(DumpRow(first, 11).substr(0, prompt.size()), prompt);
  EXPECT_EQ(DumpAttr(first, 11, 1), kPromptAttr);
  // Row 7 (DisplayCount - 3) selected, then row 6.
  for (int row = 1; row <= 10; ++row) {
    EXPECT_EQ(DumpRow(first, row), TenLineMenu()[static_cast<size_t>(row - 1)]);
    EXPECT_EQ(DumpAttr(first, row, 40), row == 7 ? kPromptAttr : kMenuAttr) << "row " << row;
  }
  const auto second = std::find_if(rig.log.frames.begin(), rig.log.frames.end(), [](const std::string& frame) {
    return DumpAttr(frame, 6, 40) == kPromptAttr;
  });
  ASSERT_NE(second, rig.log.frames.end());
  EXPECT_EQ(DumpAttr(*second, 7, 40), kMenuAttr);
}

TEST(EditDisplay, TheLimitsOfInsertDeleteAndRetrieve) {
  struct Case {
    std::string name;
    Lines file;                     // display lines, marker and trailer
    std::vector<std::string> keys;  // after Ctrl-E
    Lines written;
    bool note40;
    std::string message;  // flashed after the editor, empty for none
  };
  const Lines trailer29(29, "kept");
  const Case cases[] = {
      // Ten lines stay: Delete only fills the retrieve buffer.
      {"delete on ten lines", WithTrailer(TenLineMenu(), {}), {"Del", "Up", "R", "Enter"},
       WithTrailer(Inserted(TenLineMenu(), 6, TenLineMenu()[6]), {}), true, ""},
      {"delete on the last line", WithTrailer(NumberedLines(20), {}),
       {"Down", "Down", "Down", "Del", "Ins", "Enter"},
       WithTrailer(Inserted(NumberedLines(20), 20, kBlankDisplayLine), {}), true, ""},
      // 24 lines take no more, which still counts as a change.
      {"insert on 24 lines", WithTrailer(NumberedLines(24), {}), {"Ins", "R", "Enter"},
       WithTrailer(NumberedLines(24), {}), false, ""},
      // Slot 50 is the file's last line: nothing may pass it.
      {"insert into a full file", WithTrailer(NumberedLines(20), trailer29), {"Ins", "R", "Enter"}, {}, false,
       "< No room for another line in QELMENU.DAT! >"},
      {"delete makes room", WithTrailer(NumberedLines(20), trailer29), {"Del", "Up", "R", "Enter"},
       WithTrailer(Moved(NumberedLines(20), 17, 16), trailer29), false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRig rig;
    rig.PutMenu({{1, "WP,,"}});
    const std::string lf = LfLines(c.file);
    rig.Put("QELMENU.DAT", lf);
    rig.Keys({"Ctrl-E"}).Keys(c.keys).Pause(8).Keys({"a"});
    rig.Run();
    if (c.written.empty()) {
      EXPECT_EQ(rig.Get("QELMENU.DAT"), lf);
    } else {
      EXPECT_EQ(FileLines(rig.Get("QELMENU.DAT")), c.written);
    }
    // A flashed message sounds the alarm.
    if (c.message.empty()) {
      EXPECT_EQ(Frequencies(rig), c.note40 ? Note40() : std::vector<double>{});
    } else {
      EXPECT_FALSE(rig.FrameShowing(25, c.message).empty());
    }
  }
}

TEST(EditDisplay, EditingALine) {
  struct Case {
    std::string name;
    std::vector<std::string> keys;  // after Ctrl-E and Tab, on row 7 of the ten-line menu
    std::string line7;              // empty: the file is not written
    std::string message;
  };
  const std::string row7 = TenLineMenu()[6];
  const Case cases[] = {
      // No bracket on the row: the cursor starts at column 5.
      {"typed over", {"X", "Enter"}, "|   X" + row7.substr(5), ""},
      {"unchanged", {"Enter"}, "", ""},
      {"cancelled", {"X", "Esc"}, "", ""},
      {"a comma", {",", "Enter"}, "|   ;" + row7.substr(5), "< Commas cannot be used in menu lines! >"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorRig rig;
    rig.PutMenu({{1, "WP,,"}});
    const std::string lf = LfLines(WithTrailer(TenLineMenu(), {}));
    rig.Put("QELMENU.DAT", lf);
    rig.Keys({"Ctrl-E", "Tab"}).Keys(c.keys).Pause(8).Keys({"a"});
    rig.Run();
    const std::string editing =
        rig.LastFrameShowing(11, "Press <F1> for help and <ENTER> when Menu Line is correct: ");
    ASSERT_FALSE(editing.empty());
    EXPECT_EQ(DumpAttr(editing, 7, 1), kBlockAttr);
    if (c.line7.empty()) {
      EXPECT_EQ(rig.Get("QELMENU.DAT"), lf);
    } else {
      EXPECT_EQ(FileLines(rig.Get("QELMENU.DAT"))[6], c.line7);
    }
    if (!c.message.empty()) {
      EXPECT_FALSE(rig.FrameShowing(25, c.message).empty());
    }
  }
}

TEST(EditDisplay, TheStartingRow) {
  struct Case {
    int entry;
    int row;
  };
  const Case cases[] = {
      {1, 5},         // <A> on row 5
      {17, 6},        // <Q>
      {46, 6},        // <-_>
      {26, 7},        // Z is not shown: DisplayCount - 3
      {11, 7},        // <K only in "<KEY>" on row 9, past DisplayCount - 2
      {kNoEntry, 7},
  };
  Shell shell;
  for (size_t i = 0; i < kEntryKeys.size(); ++i) shell.entries[i].label = "<" + std::string(kEntryKeys[i]) + ">";
  const Lines ten = TenLineMenu();
  for (size_t i = 0; i < ten.size(); ++i) shell.DisplayLines[i + 1] = ten[i];
  shell.DisplayCount = 10;
  for (const Case& c : cases) EXPECT_EQ(StartingRow(shell, c.entry), c.row) << "entry " << c.entry;
  // Entries of two keys also match on the second key and the close bracket.
  shell.DisplayLines[6] = "|   [+=]  Listing      (=>) Mail";
  EXPECT_EQ(StartingRow(shell, 47), 6);
  EXPECT_EQ(StartingRow(shell, 48), 7);
}

}  // namespace
}  // namespace qel::test
