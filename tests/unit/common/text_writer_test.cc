#include "common/text_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text_reader.h"
#include "platform/dos.h"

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
