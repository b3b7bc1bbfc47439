// QELMENU.SCN read into the scanner's positions and written back: the end
// line, the 1023-line limit, and nothing of the file lost by a save.

#include "menu/scan_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/menu_rig.h"

namespace qel::test {
namespace {

std::vector<std::string> Loaded(const ScanList& list) {
  std::vector<std::string> lines;
  for (int position = kScanFirstPosition; position <= list.last; ++position) {
    lines.push_back(list.lines[static_cast<size_t>(position)]);
  }
  return lines;
}

struct LoadCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;  // positions 2 to last, the end line last
  std::string saved;               // the file as a save writes it
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.what; }

TEST(ScanFile, LoadsUpToTheEndLineAndSavesWhatItDidNotRead) {
  const LoadCase cases[] = {
      {"an end line", "A\r\nB\r\n<END>\r\n", {"A", "B", "<END>"}, "A\r\nB\r\n<END>\r\n"},
      {"no end line: an empty end position, the end line added", "A\r\nB\r\n", {"A", "B", ""},
       "A\r\nB\r\n<END>\r\n"},
      {"empty lines kept, never written", "A\r\n\r\nB\r\n<END>\r\n", {"A", "", "B", "<END>"},
       "A\r\nB\r\n<END>\r\n"},
      {"what follows the end line is written back after it", "A\r\n<END>\r\nnotes\r\nmore",
       {"A", "<END>"}, "A\r\n<END>\r\nnotes\r\nmore"},
      {"a Ctrl-Z ends the lines; it and what follows are kept", "A\r\nB\x1A junk\r\n", {"A", "B", ""},
       "A\r\nB\r\n<END>\r\n\x1A junk\r\n"},
      {"LF and lone CR line ends", "A\nB\rC", {"A", "B", "C", ""}, "A\r\nB\r\nC\r\n<END>\r\n"},
      {"binary bytes stay", std::string("\x00\x01\xFE", 3) + "\r\n<END>\r\n", {std::string("\x00\x01\xFE", 3), "<END>"},
       std::string("\x00\x01\xFE", 3) + "\r\n<END>\r\n"},
      {"an empty file", "", {""}, "<END>\r\n"},
      {"an end line in other letters is a line", "<end>\r\n", {"<end>", ""}, "<end>\r\n<END>\r\n"},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    ScanList list;
    ASSERT_TRUE(ReadScanList(c.bytes, list));
    EXPECT_EQ(Loaded(list), c.lines);
    EXPECT_EQ(ScanListBytes(list), c.saved);
  }
}

std::string Lines(int count, bool end_line) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  if (end_line) bytes += "<END>\r\n";
  return bytes;
}

TEST(ScanFile, AtMost1023LinesFitTheEndLineIncluded) {
  struct Case {
    int lines;
    bool end_line;
    bool fits;
  };
  const Case cases[] = {
      {1022, true, true},    // the end line at position 1024
      {1022, false, true},   // the empty end position at 1024
      {1023, true, false},   // the end line would be position 1025
      {1023, false, false},  // so would the empty end position
      {5000, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + (c.end_line ? " and an end line" : " without one"));
    ScanList list;
    EXPECT_EQ(ReadScanList(Lines(c.lines, c.end_line), list), c.fits);
    if (c.fits) {
      EXPECT_EQ(list.last, kScanLastPosition);
    }
  }
}

TEST(ScanFile, AMegabyteLineComesBackWhole) {
  const std::string long_line(1 << 20, 'Q');
  ScanList list;
  ASSERT_TRUE(ReadScanList("Head\r\n" + long_line + "\r\n<END>\r\n", list));
  EXPECT_EQ(list.lines[3], long_line);
  EXPECT_EQ(ScanListBytes(list), "Head\r\n" + long_line + "\r\n<END>\r\n");
}

}  // namespace
}  // namespace qel::test
