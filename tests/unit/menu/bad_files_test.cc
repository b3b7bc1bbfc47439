// Menu files that are no menu files: every read ends, nothing crashes, and
// what is saved afterwards reads back.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "menu/display_file.h"
#include "menu/select_file.h"
#include "menu/sub_menu.h"
#include "tests/unit/menu/menu_dir.h"

namespace qel {
namespace {

struct Case {
  std::string name;
  std::string bytes;
};

// Test names and failure output show just the case's name, so the megabyte-long contents stay out
// of the log.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The output of std::mt19937 for a given seed is fixed by the standard, so a failing random case
// fails again with the same bytes.
std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 gen(seed);
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(gen() & 0xFF);
  return bytes;
}

std::vector<Case> BadFiles() {
  const std::string megabyte(1 << 20, '\xB0');
  std::vector<Case> cases = {
      {"empty", ""},
      {"Ctrl-Z only", "\x1A"},
      {"random bytes", RandomBytes(4096, 1)},
      {"random bytes with line ends", RandomBytes(4096, 2) + "\r\n" + RandomBytes(4096, 3)},
      {"NUL bytes", std::string(1000, '\0')},
      {"1 MB line", megabyte},
      {"1 MB lines", megabyte + "\r\n" + megabyte + "\r\n<KEY>" + megabyte + "\r\n<END>\r\n"},
      {"1 MB of commas", std::string(1 << 20, ',')},
      {"1 MB of line ends", std::string(1 << 20, '\n')},
      {"unended quote", "\"" + megabyte},
  };
  const std::string select = test::DataFile("QELMENU.SEL");
  // Cut 0 gives an empty file, and the whole file is never among the cuts because the loop ends
  // below its size. A file of 100 bytes would be cut at 0, 37 and 74, which ends it at different
  // places within its lines.
  for (size_t cut = 0; cut < select.size(); cut += 37) cases.push_back({"QELMENU.SEL cut at " + std::to_string(cut), select.substr(0, cut)});
  const std::string display = test::DataFile("QELMENU.DAT");
  for (size_t cut = 0; cut < display.size(); cut += 41) cases.push_back({"QELMENU.DAT cut at " + std::to_string(cut), display.substr(0, cut)});
  return cases;
}

class BadFile : public test::MenuDir, public testing::WithParamInterface<Case> {};

TEST_P(BadFile, AsMenuFiles) {
  Put("QELMENU.SEL", GetParam().bytes);
  Put("QELMENU.DAT", GetParam().bytes);
  if (ReadSelectFile(*dos_, shell_) != kDosOk) {
    // An empty PathPart is how a failed read shows itself in the shell. After a successful read
    // its value depends on the bytes, so nothing is expected of it then.
    EXPECT_EQ(shell_.PathPart, "");
  }
  ReadDisplayFile(*dos_, shell_);

  // The read may have left PathPart empty or full of junk; a plain value is set before the save so
  // that the saved file must read back.
  shell_.PathPart = "MENU";
  const std::string saved = SelectFileBytes(shell_);
  Put("QELMENU.SEL", saved);
  // The second read goes into a copy. Its own save is compared with the first one, so the first
  // save may tidy up bad input but the second must change nothing.
  Shell again = shell_;
  EXPECT_EQ(ReadSelectFile(*dos_, again), kDosOk);
  // EXPECT_TRUE on the comparison, not EXPECT_EQ, keeps huge strings out of the failure output.
  EXPECT_TRUE(SelectFileBytes(again) == saved) << "the saved file does not save to the same bytes again";
}

TEST_P(BadFile, AsTemplates) {
  PutDataMenus();
  Put("QELMENU_.SEL", GetParam().bytes);
  Put("QELMENU_.DAT", GetParam().bytes);
  shell_.entries[17].commands = {"[MENU]", "Q", "Q"};
  // Both outcomes are allowed: either the new files are made and read well, or the call refuses
  // and leaves no QELMENUQ.DAT behind.
  if (OpenSubMenuFiles(*dos_, shell_, 17)) {
    EXPECT_EQ(ReadSelectFile(*dos_, shell_), kDosOk);
    EXPECT_EQ(ReadDisplayFile(*dos_, shell_), DisplayRead::kLoaded);
  } else {
    EXPECT_FALSE(Has("QELMENUQ.DAT"));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadFile, testing::ValuesIn(BadFiles()));

}  // namespace
}  // namespace qel
