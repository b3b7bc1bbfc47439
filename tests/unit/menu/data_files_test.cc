// The menu files that come with the installation (data/).

#include <gtest/gtest.h>

#include <string>

#include "menu/display_file.h"
#include "menu/entry_index.h"
#include "menu/path_definition.h"
#include "menu/select_file.h"
#include "menu/sub_menu.h"
#include "tests/unit/menu/menu_dir.h"

namespace qel {
namespace {

using test::DataFile;
using test::EscapedLines;
using test::FilledDataFile;

struct MenuCase {
  const char* select_file;
  const char* display_file;
  int display_count;
  char title_key;  // column 77 of display line 2
  int sub_menu_entry;
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.select_file << " / " << c.display_file; }

class DataMenu : public test::MenuDir, public testing::WithParamInterface<MenuCase> {
 protected:
  // The base fixture is set up before the menus are put in place. The tests then read whichever
  // pair of files the parameter names, through the same shell.
  void SetUp() override {
    MenuDir::SetUp();
    PutDataMenus();
    shell_.SelectFileName = GetParam().select_file;
    shell_.DisplayFileName = GetParam().display_file;
  }
};

TEST_P(DataMenu, ReadsWhole) {
  ASSERT_EQ(ReadSelectFile(*dos_, shell_), kDosOk);
  ASSERT_EQ(ReadDisplayFile(*dos_, shell_), DisplayRead::kLoaded);
  // An empty message means that neither read had anything to report, such as lines left out.
  EXPECT_EQ(shell_.PendingMessage, "");
  EXPECT_EQ(shell_.SelectTable[kBannerSlot], kMenuBanner);
  EXPECT_EQ(shell_.DisplayCount, GetParam().display_count);
  for (int row = 1; row <= shell_.DisplayCount; ++row) EXPECT_EQ(shell_.DisplayLines[row].size(), 80u) << row;
  // Display lines count from 1 but characters from 0, so column 77 is index 76.
  EXPECT_EQ(shell_.DisplayLines[2][76], GetParam().title_key);
  for (int i = 0; i < kEntryCount; ++i) {
    const MenuEntry& entry = shell_.entries[i];
    EXPECT_EQ(entry.label, "<" + std::string(kEntryKeys[i]) + ">");
    for (const std::string& command : entry.commands) EXPECT_LE(command.size(), 58u) << entry.label;
  }
  EXPECT_TRUE(IsSubMenuEntry(shell_.entries[GetParam().sub_menu_entry]));
}

// A fresh installation asks for the menu directory; the set-up script's
// replacement of "C:\,QEL" in the first line names it.
TEST_P(DataMenu, PathDefinitionIsLeftToBeFilledIn) {
  // This replaces the copy that SetUp stored, whose path is already filled in, with the file as it
  // is delivered.
  Put(GetParam().select_file, DataFile(GetParam().select_file));
  ASSERT_EQ(ReadSelectFile(*dos_, shell_), kDosOk);
  EXPECT_TRUE(PathDefinitionIncomplete(shell_));

  const std::string filled = FilledDataFile(GetParam().select_file);
  // Position 0 means that the definition is the very first thing in the file. A missing text gives
  // npos and fails here too, before the filled file is used.
  ASSERT_EQ(filled.find("QELMENU,C:\\MENU,MENU\r\n"), 0u);
  Put(GetParam().select_file, filled);
  ASSERT_EQ(ReadSelectFile(*dos_, shell_), kDosOk);
  EXPECT_FALSE(PathDefinitionIncomplete(shell_));
  EXPECT_EQ(shell_.MenuPath, "C:\\MENU");
}

// With the bracket pair the menu screen finds on these displays, and without
// one, a read followed by both saves changes no byte.
TEST_P(DataMenu, ReadThenSaveChangesNothing) {
  // The second pass reads what the first one saved, so a small change made by either save would
  // still be caught.
  for (const char* bracket : {"<", ""}) {
    ASSERT_EQ(ReadSelectFile(*dos_, shell_), kDosOk);
    ASSERT_EQ(ReadDisplayFile(*dos_, shell_), DisplayRead::kLoaded);
    // The pair is set after both reads and before both saves, so it is the saves that are tested
    // against it.
    shell_.OpenBracket = bracket;
    // For the empty string *bracket is the closing NUL, which makes the close bracket empty as
    // well: the pair is set or cleared as one.
    shell_.CloseBracket = *bracket ? ">" : "";
    ASSERT_EQ(SaveSelectFile(*dos_, shell_), kDosOk);
    ASSERT_EQ(SaveDisplayFile(*dos_, shell_), kDosOk);
    EXPECT_EQ(Get(GetParam().select_file), FilledDataFile(GetParam().select_file))
        << EscapedLines(Get(GetParam().select_file));
    EXPECT_EQ(Get(GetParam().display_file), FilledDataFile(GetParam().display_file));
  }
}

// The main menu has 18 lines, a blank title key and its sub-menu under U. The template has 15
// lines, "_" as its title key and its sub-menu at entry 0.
INSTANTIATE_TEST_SUITE_P(Installation, DataMenu,
                         testing::Values(MenuCase{"QELMENU.SEL", "QELMENU.DAT", 18, ' ', EntryIndex('U')},
                                         MenuCase{"QELMENU_.SEL", "QELMENU_.DAT", 15, '_', 0}));

// Each CR and LF is checked from its own side, so a lone one of either kind fails. EXPECT lets the
// loop go on and report each bad offset in a file, while an empty file stops the test at once.
TEST(DataFiles, AreCp437TextWithCrLf) {
  for (const char* name : {"QELMENU.SEL", "QELMENU.DAT", "QELMENU_.SEL", "QELMENU_.DAT", "QELMENU.DOC"}) {
    const std::string bytes = DataFile(name);
    ASSERT_FALSE(bytes.empty()) << name;
    EXPECT_TRUE(bytes.ends_with("\r\n")) << name;
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\n') {
        // The test of i comes first so that a line feed at offset 0 fails without reading before
        // the string.
        EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << name << " at " << i;
      }
      if (bytes[i] == '\r') {
        // The length is tested first in the same way, for a CR that is the last byte.
        EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << name << " at " << i;
      }
      EXPECT_NE(bytes[i], '\t') << name << " at " << i;
    }
  }
}

}  // namespace
}  // namespace qel
