// A menu file that did not read cleanly is kept as NAME.BAK before the save
// that rewrites it, and the pending message says so; a file that read
// cleanly is rewritten without one. Readers hold no more than the format
// can use, whatever the file's size.

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "common/text_reader.h"
#include "menu/display_file.h"
#include "menu/path_definition.h"
#include "menu/select_file.h"
#include "tests/unit/menu/menu_dir.h"

namespace qel {
namespace {

using test::FilledDataFile;

std::string Lines(int count, const std::string& text) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += text + std::to_string(i) + "\r\n";
  return bytes;
}

struct Case {
  const char* name;
  std::string select;   // the select file as the user has it
  std::string display;  // "" for the installed one
  bool select_backup;
  bool display_backup;
};

class Backup : public test::MenuDir {};

TEST_F(Backup, KeptBeforeAFileThatDidNotReadCleanlyIsRewritten) {
  const std::string select = FilledDataFile("QELMENU.SEL");
  const std::string display = FilledDataFile("QELMENU.DAT");
  std::string no_end = select;
  no_end.replace(no_end.find("<END>"), 5, "<FIN>");
  const Case cases[] = {
      {"clean files", select, display, false, false},
      // Entries, no end marker, then 10,000 lines: as the path prompt after
      // "file corrupt" found it.
      {"10,004 lines", no_end + Lines(10000, "line "), display, true, false},
      {"no end marker", no_end, display, true, false},
      {"text after a Ctrl-Z", select + "\x1A" + "more", display, true, false},
      {"a single Ctrl-Z at the end", select + "\x1A", display, false, false},
      {"a line longer than a reader keeps", select + std::string(kRecordLimit + 10, 'x') + "\r\n", display, true,
       false},
      {"a display file of 60 lines", select, display + Lines(60, "after "), false, true},
      {"a display file with text after a Ctrl-Z", select, display + "\x1A\x01\x02", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Host("QELMENU.SEL.BAK"));
    std::filesystem::remove(Host("QELMENU.DAT.BAK"));
    Put("QELMENU.SEL", c.select);
    Put("QELMENU.DAT", c.display);
    shell_.PendingMessage.clear();
    ReadSelectFile(*dos_, shell_);
    ASSERT_EQ(ReadDisplayFile(*dos_, shell_), DisplayRead::kLoaded);
    // The path prompt's answer stores the definition; an edit saves both.
    shell_.PathPart = "MENU";
    ASSERT_EQ(AdoptPathDefinition(*dos_, shell_, "C:"), PathCheck::kGoOn);
    ASSERT_EQ(SaveDisplayFile(*dos_, shell_), kDosOk);

    EXPECT_EQ(Has("QELMENU.SEL.BAK"), c.select_backup);
    if (c.select_backup) {
      EXPECT_EQ(Get("QELMENU.SEL.BAK"), c.select);
    }
    EXPECT_EQ(Has("QELMENU.DAT.BAK"), c.display_backup);
    if (c.display_backup) {
      EXPECT_EQ(Get("QELMENU.DAT.BAK"), c.display);
    }
    EXPECT_EQ(shell_.PendingMessage.find("[ Old QELMENU.SEL kept as QELMENU.SEL.BAK! ]") != std::string::npos,
              c.select_backup)
        << shell_.PendingMessage;
    EXPECT_EQ(shell_.PendingMessage.find("[ Old QELMENU.DAT kept as QELMENU.DAT.BAK! ]") != std::string::npos,
              c.display_backup)
        << shell_.PendingMessage;

    // The rewritten files read cleanly: the next save keeps no copy.
    std::filesystem::remove(Host("QELMENU.SEL.BAK"));
    std::filesystem::remove(Host("QELMENU.DAT.BAK"));
    ReadSelectFile(*dos_, shell_);
    ReadDisplayFile(*dos_, shell_);
    ASSERT_EQ(SaveSelectFile(*dos_, shell_), kDosOk);
    ASSERT_EQ(SaveDisplayFile(*dos_, shell_), kDosOk);
    EXPECT_FALSE(Has("QELMENU.SEL.BAK"));
    EXPECT_FALSE(Has("QELMENU.DAT.BAK"));
  }
}

// A 1 GB sparse file is read as far as the format's lines reach: the menu
// holds at most its 50 display lines of kLineLimit bytes, and the old file
// is kept (as a second link, not a copy) when it is rewritten.
TEST_F(Backup, AGigabyteSparseDisplayFileIsReadOnlyAsFarAsItsLinesReach) {
  Put("QELMENU.DAT", "");
  ASSERT_EQ(truncate(Host("QELMENU.DAT").c_str(), off_t{1} << 30), 0);
  ASSERT_EQ(ReadDisplayFile(*dos_, shell_), DisplayRead::kCorrupt);  // no end marker in the first 25 items

  Put("QELMENU.DAT", FilledDataFile("QELMENU.DAT"));
  ASSERT_EQ(truncate(Host("QELMENU.DAT").c_str(), off_t{1} << 30), 0);
  ASSERT_EQ(ReadDisplayFile(*dos_, shell_), DisplayRead::kLoaded);
  size_t held = 0;
  for (const std::string& line : shell_.DisplayLines) {
    EXPECT_LE(line.size(), kLineLimit);
    held += line.size();
  }
  EXPECT_LE(held, kDisplaySlots * kLineLimit);
  ASSERT_EQ(SaveDisplayFile(*dos_, shell_), kDosOk);
  EXPECT_EQ(std::filesystem::file_size(Host("QELMENU.DAT.BAK")), uintmax_t{1} << 30);
}

}  // namespace
}  // namespace qel
