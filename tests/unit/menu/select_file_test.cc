/*
 * Checks how a select file turns into the shell's slots, entries, paths and messages, and how
 * these turn into a file again. ReadSelectFile and SaveSelectFile work on the directory that
 * MenuDir provides, while SelectFileBytes and ReadSelectTemplate are also tried on a bare Shell
 * without any disk. The read tests compare state, the save tests compare bytes, and the round
 * trips join the two: what is saved must read back and save to the same bytes.
 */
#include "menu/select_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/menu/menu_dir.h"

namespace qel {
namespace {

using test::EscapedLines;
using test::Fixture;

// Splits at CR LF and leaves out anything after the last one. Two line ends in a row give an empty
// string, so a closing empty line can be checked: "a\r\n\r\n" gives "a" and "".
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  return lines;
}

// One fixture read by LoadMenu: what lands in the table and what follows.
struct ReadCase {
  const char* fixture;  // nullptr: no file at all
  // Expected both as the return value and in ErrorCode.
  int error;
  const char* path_part;
  std::array<const char*, 5> header;  // slots 0-4
  const char* end_slot;               // slot 56
  int trailer_lines;                  // non-empty slots from 57
  // Independent of the error: a file whose end slot holds something other than the end marker
  // reads with kDosOk and still leaves a message.
  const char* message;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << (c.fixture ? c.fixture : "(missing file)"); }

// When the key line comes early, the header slots before it stay empty; with no key line the
// fourth header line lands in its slot. The two long trailers lie on either side of the limit: 43
// filled slots, 57 to 99, read without error, and a 44th, slot 100, goes with error 9.
const ReadCase kReadCases[] = {
    {"menu_header_key_any_case.sel", kDosOk, "MENU",
     {"X", "Old banner", "Second line", "Third line", "<KEY>y line"}, "<END>", 0, ""},
    {"menu_header_angle_lines.sel", kDosOk, "MENU", {"X", "", "Kept line", "", "<KEY>,COMMANDS"}, "<END>", 0, ""},
    {"menu_header_without_key.sel", kDosOk, "MENU", {"X", "One", "Two", "Three", "Fourth line"}, "<END>", 0, ""},
    {"menu_no_end_marker.sel", kDosOk, "MENU", {"X", "Banner", "", "", "<KEY>,COMMANDS"}, "<FIN>", 1,
     kSelectCorruptMessage},
    {"menu_trailer_44_lines.sel", kDosOk, "MENU", {"X", "Banner", "", "", "<KEY>,COMMANDS"}, "<END>", 43, ""},
    {"menu_trailer_45_lines.sel", 9, "", {"X", "Banner", "", "", "<KEY>,COMMANDS"}, "<END>", 44, ""},
    {"menu_trailer_unended.sel", kDosInputPastEnd, "", {"X", "Banner", "", "", "<KEY>,COMMANDS"}, "<END>", 1, ""},
    {"menu_truncated_entries.sel", kDosInputPastEnd, "", {"X", "Banner", "", "", "<KEY>,COMMANDS"}, "", 0, ""},
    {"menu_empty_path_part.sel", kDosOk, "", {"X", "Banner", "", "", "<KEY>,COMMANDS"}, "<END>", 0, ""},
    {nullptr, kDosFileNotFound, "", {"", "", "", "", ""}, "", 0, ""},
};

class SelectRead : public test::MenuDir, public testing::WithParamInterface<ReadCase> {};

TEST_P(SelectRead, FillsTheSlotsAndReportsAsLoadMenuDoes) {
  const ReadCase& c = GetParam();
  if (c.fixture != nullptr) Put("QELMENU.SEL", Fixture(c.fixture));
  // A value none of the fixtures expects, to show whether the read replaced the path. It must
  // survive when there is no file.
  shell_.MenuPath = "C:\\FROM_HAND_OFF";

  EXPECT_EQ(ReadSelectFile(*dos_, shell_), c.error);
  EXPECT_EQ(shell_.ErrorCode, c.error);
  // The path is set even when the read ends in an error further on, whereas the path part is
  // expected empty after each error.
  EXPECT_EQ(shell_.MenuPath, c.fixture ? "C:\\MENU" : "C:\\FROM_HAND_OFF");
  EXPECT_EQ(shell_.PathPart, c.path_part);
  for (int slot = 0; slot <= kKeyLineSlot; ++slot) EXPECT_EQ(shell_.SelectTable[slot], c.header[slot]) << slot;
  EXPECT_EQ(shell_.SelectTable[kEndMarkerSlot], c.end_slot);
  // Counts up to the first empty slot. The bound of 44 keeps the index at slot 100 or below.
  int trailer = 0;
  while (trailer < 44 && !shell_.SelectTable[kFirstTrailerSlot + trailer].empty()) ++trailer;
  EXPECT_EQ(trailer, c.trailer_lines);
  EXPECT_EQ(shell_.PendingMessage, c.message);
  // After an error the entries may be incomplete, so they are checked for successful reads alone.
  // Entry 50, the last, shows that the whole block was taken in step.
  if (c.error == kDosOk) {
    // The entries start right after the header, whatever its form.
    EXPECT_EQ(shell_.entries[1].label, "<A>");
    EXPECT_EQ(shell_.entries[1].commands[0], "DIR /W");
    EXPECT_EQ(shell_.entries[50].label, "<?/>");
  }
}

// Whatever was read, the save makes a file that reads back without error and
// saves to the same bytes again.
TEST_P(SelectRead, SavedFileReadsBackAndSavesTheSame) {
  const ReadCase& c = GetParam();
  if (c.fixture != nullptr) Put("QELMENU.SEL", Fixture(c.fixture));
  ReadSelectFile(*dos_, shell_);
  // Some cases leave the path part empty, and the first line of the saved file contains it.
  shell_.PathPart = "MENU";
  const std::string saved = SelectFileBytes(shell_);

  Put("QELMENU.SEL", saved);
  // The copy gives the second read the same starting state, so a difference in the bytes can come
  // from the file alone. The comparison is with the first save and not with the fixture, since a
  // save puts in the shell's own banner.
  Shell again = shell_;
  ASSERT_EQ(ReadSelectFile(*dos_, again), kDosOk) << EscapedLines(saved);
  EXPECT_EQ(SelectFileBytes(again), saved);
}

// Ten cases for two tests make twenty runs, each with its own fixture object.
INSTANTIATE_TEST_SUITE_P(Fixtures, SelectRead, testing::ValuesIn(kReadCases));

class SelectEntries : public test::MenuDir {};

TEST_F(SelectEntries, EachLineIsOneEntry) {
  Put("QELMENU.SEL", Fixture("menu_entry_lines.sel"));
  ASSERT_EQ(ReadSelectFile(*dos_, shell_), kDosOk);
  struct Expected {
    int entry;
    MenuEntry value;
  };
  const Expected expected[] = {
      {0, {"<*>", {"", "", ""}}},               // ",,," at the end of a line: three empty commands
      {1, {"<A>", {"DIR", "", ""}}},            // a short line: the missing commands are empty
      {2, {"<B>", {"one", "two", "three"}}},    // a fourth command is ignored
      {3, {"<C>", {"CD \\", "", "x"}}},         // after a blank line; a quoted item
      {4, {"<D>", {"ed", "", ""}}},             // blanks around items dropped
      {5, {"<E>", {"", "", ""}}},
  };
  for (const Expected& e : expected) {
    EXPECT_EQ(shell_.entries[e.entry].label, e.value.label) << e.entry;
    EXPECT_EQ(shell_.entries[e.entry].commands, e.value.commands) << e.entry;
  }
  // The marker reaches its slot only if blank lines and surplus commands did not shift the count
  // of the entries.
  EXPECT_EQ(shell_.SelectTable[kEndMarkerSlot], "<END>");
}

// A command holding a comma, read from its quotes, is saved in quotes again:
// the file comes back byte for byte and its fields keep their places.
TEST_F(SelectEntries, QuotedCommaSavedByteForByte) {
  std::string bytes = test::FilledDataFile("QELMENU.SEL");
  const size_t at = bytes.find("<A>,,,");
  ASSERT_NE(at, std::string::npos);
  // Both items need their quotes: the first for its comma, which would split it into two commands,
  // the last for its leading blank, which would be dropped. The 6 is the length of "<A>,,,".
  bytes.replace(at, 6, "<A>,\"echo a,b >OUT\",,\" x\"");
  Put("QELMENU.SEL", bytes);
  ASSERT_EQ(ReadSelectFile(*dos_, shell_), kDosOk);
  EXPECT_EQ(shell_.entries[1].commands, (std::array<std::string, 3>{"echo a,b >OUT", "", " x"}));
  ASSERT_EQ(SaveSelectFile(*dos_, shell_), kDosOk);
  EXPECT_EQ(Get("QELMENU.SEL"), bytes) << EscapedLines(Get("QELMENU.SEL"));
}

// Slot 2 is empty and gives no line, so "Three" follows the banner directly. The first five
// characters of the key line are replaced by <KEY>, which turns "abcdefg" into "<KEY>fg". An entry
// that was never set is written as three commas, and an empty line closes the trailer after
// "kept".
TEST(SelectFileBytes, WritesTheFileInItsOrder) {
  Shell shell;
  shell.SelectTable[kPathSlot] = "X";
  shell.MenuPath = "C:\\M";
  shell.PathPart = "M";
  shell.SelectTable[kBannerSlot] = "an old banner, replaced by the shell's";
  shell.SelectTable[3] = "Three";
  shell.SelectTable[kKeyLineSlot] = "abcdefg";
  shell.entries[1] = {"<A> Editor", {"CD \\WP", "WP", ""}};
  shell.entries[17] = {"<Q>", {"[MENU]", "Q", "Q"}};
  shell.SelectTable[kEndMarkerSlot] = "<END>";
  shell.SelectTable[57] = "kept";

  std::string expected = "X,C:\\M,M\r\n" + std::string(kMenuBanner) + "\r\nThree\r\n<KEY>fg\r\n";
  for (int i = 0; i < kEntryCount; ++i) {
    expected += i == 1 ? "<A> Editor,CD \\WP,WP," : i == 17 ? "<Q>,[MENU],Q,Q" : ",,,";
    expected += "\r\n";
  }
  expected += "<END>\r\nkept\r\n\r\n";
  EXPECT_EQ(SelectFileBytes(shell), expected) << EscapedLines(SelectFileBytes(shell));
}

struct LabelCase {
  const char* label;
  int entry;
  const char* open;
  const char* close;
  const char* written;
};

void PrintTo(const LabelCase& c, std::ostream* os) {
  *os << "label \"" << c.label << "\" of entry " << c.entry << " with \"" << c.open << "\" \"" << c.close << "\"";
}

class SelectLabels : public testing::TestWithParam<LabelCase> {};

// A bare Shell saves three header lines, the path, the banner and the key line, so entry 1 is
// lines[4]. The size is asserted first because a shorter result would be indexed past its end.
TEST_P(SelectLabels, TakeTheMenusBrackets) {
  const LabelCase& c = GetParam();
  Shell shell;
  shell.entries[c.entry].label = c.label;
  shell.OpenBracket = c.open;
  shell.CloseBracket = c.close;
  const std::vector<std::string> lines = Lines(SelectFileBytes(shell));
  ASSERT_GT(lines.size(), static_cast<size_t>(3 + c.entry));
  EXPECT_EQ(lines[3 + c.entry], std::string(c.written) + ",,,");
}

// The brackets are exchanged where they stand and the text after them is kept. A label without a
// closing bracket gets just the opening one, and an empty label gets neither.
INSTANTIATE_TEST_SUITE_P(Cases, SelectLabels,
                         testing::Values(LabelCase{"<A> Editor", 1, "(", ")", "(A) Editor"},
                                         LabelCase{"<-_>", 46, "[", "]", "[-_]"},
                                         LabelCase{"<?/> x", 50, "{", "}", "{?/} x"},
                                         LabelCase{"<A", 1, "(", ")", "(A"},
                                         LabelCase{"", 1, "(", ")", ""},
                                         LabelCase{"<A>", 1, "", "", "<A>"}));

// With all the trailer slots filled, none of them can supply the closing empty line, so the save
// has to add it after slot 99.
TEST(SelectFileBytes, FullTrailerStillEndsWithItsEmptyLine) {
  Shell shell;
  for (int slot = kFirstTrailerSlot; slot < kSelectSlots; ++slot) shell.SelectTable[slot] = "t" + std::to_string(slot);
  const std::vector<std::string> lines = Lines(SelectFileBytes(shell));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "t99");
  EXPECT_EQ(lines.back(), "");
}

class SelectSave : public test::MenuDir {};

TEST_F(SelectSave, WritesSelectFileNameInTheCurrentDirectory) {
  // A name other than QELMENU.SEL shows that the save takes it from the shell.
  shell_.SelectFileName = "QELMENUK.SEL";
  ASSERT_EQ(SaveSelectFile(*dos_, shell_), kDosOk);
  EXPECT_EQ(Get("QELMENUK.SEL"), SelectFileBytes(shell_));
  EXPECT_EQ(shell_.PendingMessage, "");
}

// The text holds entries 0 and 1 and then the end marker. Entries 2 to 50 receive their labels
// from the read itself, checked at both ends with <B> and <?/>.
TEST(SelectTemplate, FewerEntriesAreFilledUpToAll51) {
  Shell shell;
  ASSERT_EQ(ReadSelectTemplate("T,C:\\X,X\r\nBanner\r\n<KEY>\r\n<*>,[MENU],.,.\r\n<A>,DIR,,\r\n<END>\r\n", shell),
            kDosOk);
  EXPECT_EQ(shell.SelectTable[kPathSlot], "T");
  EXPECT_EQ(shell.SelectTable[kBannerSlot], "Banner");
  EXPECT_EQ(shell.SelectTable[kKeyLineSlot], "<KEY>");
  EXPECT_EQ(shell.entries[0].commands[0], "[MENU]");
  EXPECT_EQ(shell.entries[1].commands[0], "DIR");
  EXPECT_EQ(shell.entries[2].label, "<B>");
  EXPECT_EQ(shell.entries[50].label, "<?/>");
  EXPECT_EQ(shell.SelectTable[kEndMarkerSlot], "<END>");
}

// The first text stops after one entry, the second before its key line. Neither has an end marker,
// which is what separates a short template from a broken one.
TEST(SelectTemplate, EndOfFileBeforeTheEntriesEndIsAnError) {
  Shell shell;
  EXPECT_EQ(ReadSelectTemplate("T,C:\\X,X\r\nBanner\r\n<KEY>\r\n<*>,,,\r\n", shell), kDosInputPastEnd);
  EXPECT_EQ(ReadSelectTemplate("T,C:\\X,X\r\nBanner\r\n", shell), kDosInputPastEnd);
}

}  // namespace
}  // namespace qel
