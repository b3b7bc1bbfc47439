#include "common/text_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/support/byte_printers.h"

namespace qel {
namespace {

using namespace std::string_literals;
using testing_support::Escaped;

// A run of reads over a file: "I" an item read, "L" a line read. The
// transcript shows each result as [text] or #62 for a read past the end.
struct Case {
  const char* name;
  std::string file;
  const char* reads;
  std::string transcript;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name << ": reads " << c.reads << " of \"" << Escaped(c.file) << "\"";
}

std::string Transcript(const Case& c, TextReader& reader) {
  std::string out;
  for (const char* op = c.reads; *op != '\0'; ++op) {
    std::string text = "unchanged";
    const int err = *op == 'L' ? reader.ReadLine(text) : reader.ReadItem(text);
    if (err == kDosOk) {
      out += "[" + text + "]";
    } else {
      out += "#" + std::to_string(err);
      EXPECT_EQ(text, "unchanged") << "a failed read must leave the variable alone";
    }
  }
  return out;
}

const Case kCases[] = {
    // Item read.
    {"leading blanks skipped", "   a,   b\r\n", "III", "[a][b]#62"},
    {"trailing blanks dropped", "a  ,b  \r\nc", "III", "[a][b][c]"},
    {"comma at line end makes no item", "a,\r\nb\r\n", "III", "[a][b]#62"},
    {"empty item between commas", "a,,b", "IIII", "[a][][b]#62"},
    {"blank between commas", "a, ,b", "III", "[a][][b]"},
    {"leading comma on a line", "a\r\n,b", "III", "[a][][b]"},
    {"blank lines skipped", "a\r\n\r\n  \r\nb", "III", "[a][b]#62"},
    {"hand-off line WP,, ends the file", "C:\\MENU,MENU,\r\nQELMENU.SEL,QELMENU.DAT,\r\nWP,,",
     "IIIIIIII", "[C:\\MENU][MENU][QELMENU.SEL][QELMENU.DAT][WP][][]#62"},
    {"hand-off line WP,, with its CR LF", "WP,,\r\n", "IIII", "[WP][][]#62"},
    {"hand-off line WP,, then Ctrl-Z", "WP,,\x1A", "IIII", "[WP][][]#62"},
    {"only command 3", ",,DIR\r\n", "IIII", "[][][DIR]#62"},
    {"fewer items than asked", "X,C:\\\r\n", "IIII", "[X][C:\\]#62#62"},
    {"empty file", "", "IL", "#62#62"},
    {"only blanks and line ends", "  \r\n \n ", "I", "#62"},
    {"quoted item holds commas", "\"a,b\",c", "II", "[a,b][c]"},
    {"after the closing quote skipped", "  \"a\" junk,c\r\nd", "III", "[a][c][d]"},
    {"quoted item keeps its blanks", "\" a \"", "II", "[ a ]#62"},
    {"quoted item spans a line end", "\"a\r\nb\",c", "II", "[a\r\nb][c]"},
    {"quote without its end", "\"abc,d\r\ne", "II", "[abc,d\r\ne]#62"},
    {"empty quoted item", "\"\",x", "II", "[][x]"},
    {"quote inside an item is a byte", "a\"b,c", "II", "[a\"b][c]"},
    {"LF line ends", "a\nb\n", "III", "[a][b]#62"},
    {"lone CR line ends", "a\rb", "II", "[a][b]"},
    {"CP437 and control bytes untouched", "\xBA \x01\xFF\x00z\xBA,\xB3"s, "III",
     "[\xBA \x01\xFF\x00z\xBA][\xB3]#62"s},
    {"Ctrl-Z ends the file", "a,b\x1A,c\r\n", "III", "[a][b]#62"},
    // Line read.
    {"line kept unchanged", "  a, \"b\" \r\nnext", "LLL", "[  a, \"b\" ][next]#62"},
    {"empty lines", "\r\n\r\n", "LLL", "[][]#62"},
    {"mixed line ends", "a\nb\rc\r\nd", "LLLLL", "[a][b][c][d]#62"},
    {"LF CR is two line ends", "a\n\rb", "LLL", "[a][][b]"},
    {"Ctrl-Z inside a line", "abc\x1A" "def\r\n", "LL", "[abc]#62"},
    // Both, as the menu files mix them.
    {"items then the next line", "X,C:\\MENU,MENU\r\nBanner\r\n", "IIIL", "[X][C:\\MENU][MENU][Banner]"},
    {"line after an item that ended at a comma", "x,rest, of\r\nnext", "ILL", "[x][rest, of][next]"},
    {"line after an owed item", "x,", "IL", "[x]#62"},
    {"item read after the last line", "<*>\r\ntrailer\r\n", "ILI", "[<*>][trailer]#62"},
};

class TextReaderCases : public testing::TestWithParam<Case> {};

TEST_P(TextReaderCases, ReadsAsInputDoes) {
  TextReader reader(GetParam().file);
  EXPECT_EQ(Transcript(GetParam(), reader), GetParam().transcript);
}

// A reader over bytes held elsewhere reads them as one that holds its own.
TEST_P(TextReaderCases, ReadsInPlaceAsInputDoes) {
  const std::string file = GetParam().file;
  TextReader reader = TextReader::Over(file);
  EXPECT_EQ(Transcript(GetParam(), reader), GetParam().transcript);
}

INSTANTIATE_TEST_SUITE_P(Rules, TextReaderCases, testing::ValuesIn(kCases));

TEST(TextReader, AtEndIsTheEndOfTheBytes) {
  TextReader reader("a,\r\n");
  std::string item;
  EXPECT_FALSE(reader.AtEnd());
  ASSERT_EQ(reader.ReadItem(item), kDosOk);
  EXPECT_FALSE(reader.AtEnd());
  ASSERT_EQ(reader.ReadItem(item), kDosOk);  // the item owed after the comma
  EXPECT_EQ(item, "");
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(reader.ReadItem(item), kDosInputPastEnd);
}

TEST(TextReader, ScannerLoopStopsAtEndOfFile) {
  TextReader reader("one\r\ntwo\r\n");
  std::vector<std::string> lines;
  std::string line;
  while (!reader.AtEnd()) {
    ASSERT_EQ(reader.ReadLine(line), kDosOk);
    lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
}

TEST(TextReader, MegabyteLine) {
  std::string big(1 << 20, 'x');
  for (size_t i = 0; i < big.size(); i += 97) big[i] = '\xB0';
  const std::string file = big + "  \r\n" + big;
  TextReader items(file);
  std::string text;
  ASSERT_EQ(items.ReadItem(text), kDosOk);
  EXPECT_EQ(text, big);
  ASSERT_EQ(items.ReadItem(text), kDosOk);
  EXPECT_EQ(text, big);
  EXPECT_EQ(items.ReadItem(text), kDosInputPastEnd);

  TextReader lines(file);
  ASSERT_EQ(lines.ReadLine(text), kDosOk);
  EXPECT_EQ(text, big + "  ");
}

}  // namespace
}  // namespace qel
