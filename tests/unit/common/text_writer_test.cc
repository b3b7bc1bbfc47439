#include "common/text_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text_reader.h"
#include "platform/dos/dos.h"

namespace qel {
namespace {

using namespace std::string_literals;

TEST(TextWriter, EveryLineEndsWithCrLf) {
  TextWriter out;
  EXPECT_EQ(out.bytes(), "");
  out.Line("WP,,");
  out.Line("");
  out.Line("\xBA  \"x\"  \xBA\x00"s);
  EXPECT_EQ(out.bytes(), "WP,,\r\n\r\n\xBA  \"x\"  \xBA\x00\r\n"s);
}

TEST(TextWriter, LinesReadBackUnchanged) {
  const std::vector<std::string> lines = {"<KEY> line", "  leading", "trailing  ", "", "a,b,\"c\"",
                                          "\xC9\xCD\xBB\x01\xFF"};
  TextWriter out;
  for (const std::string& line : lines) out.Line(line);
  TextReader in(out.bytes());
  std::vector<std::string> read;
  std::string line;
  while (in.ReadLine(line) == kDosOk) read.push_back(line);
  EXPECT_EQ(read, lines);
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

struct ItemCase {
  const char* item;
  const char* written;
  const char* read_back;  // what the item read gives, when not the item
};

// Every item the writer puts on a line comes back from the item read as it
// was, but a double quote inside quotes, which cannot be written there.
TEST(ItemText, IsWhatTheItemReadTakesBack) {
  const ItemCase cases[] = {
      {"", "", nullptr},
      {"DIR /W", "DIR /W", nullptr},
      {"echo a,b >OUT", "\"echo a,b >OUT\"", nullptr},
      {"  leading", "\"  leading\"", nullptr},
      {"trailing  ", "\"trailing  \"", nullptr},
      {"say \"hi\"", "say \"hi\"", nullptr},
      {"\"C:\\MY PROG\" x", "\"'C:\\MY PROG' x\"", "'C:\\MY PROG' x"},
      {"a,\"b\"", "\"a,'b'\"", "a,'b'"},
      {"\xBA <A> Word, Excel \xBA", "\"\xBA <A> Word, Excel \xBA\"", nullptr},
  };
  for (const ItemCase& c : cases) {
    const std::string written = ItemsText({"first", c.item, "last"});
    EXPECT_EQ(written, "first," + std::string(c.written) + ",last") << c.item;
    TextReader in(written + "\r\n");
    std::string first, item, last;
    ASSERT_EQ(in.ReadItem(first), kDosOk);
    ASSERT_EQ(in.ReadItem(item), kDosOk);
    ASSERT_EQ(in.ReadItem(last), kDosOk);
    EXPECT_EQ(first, "first");
    EXPECT_EQ(item, c.read_back ? c.read_back : c.item);
    EXPECT_EQ(last, "last");
  }
}

}  // namespace
}  // namespace qel
