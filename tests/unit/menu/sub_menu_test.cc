#include "menu/sub_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "menu/display_file.h"
#include "menu/select_file.h"
#include "menu_dir.h"
#include "tests/support/as_nobody.h"
#include "tests/unit/menu/menu_dir.h"
#include "tests/support/case_names.h"

namespace qel {
namespace {

using test::FilledDataFile;

constexpr int kEntryQ = 17;

// The installation's main menu loaded, entry Q made a sub-menu entry.
class SubMenu : public test::MenuDir {
 protected:
  void SetUp() override {
    MenuDir::SetUp();
    PutDataMenus();
    ASSERT_EQ(ReadSelectFile(*dos_, shell_), kDosOk);
    ASSERT_EQ(ReadDisplayFile(*dos_, shell_), DisplayRead::kLoaded);
    shell_.MenuPath = "C:\\MENU";
    shell_.PathPart = "MENU";
    shell_.OpenBracket = "<";
    shell_.CloseBracket = ">";
    SetKeys("Q", "Q");
  }
  void SetKeys(const char* select_key, const char* display_key) {
    shell_.entries[kEntryQ].commands = {"[MENU]", select_key, display_key};
  }
  // The menu in memory and its names, to see that a refused opening kept them.
  std::string Memory() const {
    return shell_.SelectFileName + "|" + shell_.DisplayFileName + "|" + SelectFileBytes(shell_) +
           DisplayFileBytes(shell_);
  }
};

TEST_F(SubMenu, MissingFilesAreMadeFromTheTemplates) {
  ASSERT_TRUE(OpenSubMenuFiles(*dos_, shell_, kEntryQ));
  EXPECT_EQ(shell_.PendingMessage, "[ QELMENUQ.SEL file created! ] [ QELMENUQ.DAT file created! ]");
  EXPECT_EQ(shell_.SelectFileName, "QELMENUQ.SEL");
  EXPECT_EQ(shell_.DisplayFileName, "QELMENUQ.DAT");
  EXPECT_EQ(shell_.LoadState, 2);

  const std::string display = Get("QELMENUQ.DAT");
  const std::string line2 = display.substr(display.find("\r\n") + 2, 80);
  EXPECT_EQ(line2[76], 'Q');
  EXPECT_EQ(Get("QELMENUQ.SEL").substr(0, 22), "QELMENU,C:\\MENU,MENU\r\n");

  // LoadMenu then finds a whole menu with its way back to the main menu.
  Shell sub = shell_;
  ASSERT_EQ(ReadSelectFile(*dos_, sub), kDosOk);
  ASSERT_EQ(ReadDisplayFile(*dos_, sub), DisplayRead::kLoaded);
  EXPECT_EQ(sub.entries[0].commands, (std::array<std::string, 3>{"[MENU]", ".", "."}));
  EXPECT_EQ(sub.PendingMessage, shell_.PendingMessage);
}

TEST_F(SubMenu, ExistingFilesAreOpenedAsTheyAre) {
  Put("QELMENUQ.SEL", "mine");
  Put("QELMENUQ.DAT", "mine too");
  ASSERT_TRUE(OpenSubMenuFiles(*dos_, shell_, kEntryQ));
  EXPECT_EQ(shell_.PendingMessage, "");
  EXPECT_EQ(Get("QELMENUQ.SEL"), "mine");
  EXPECT_EQ(Get("QELMENUQ.DAT"), "mine too");
}

// The load right after the check finds each file as it is then: one that
// another program wrote in between is read anew, the other as the check
// read it.
TEST_F(SubMenu, TheLoadAfterTheCheckFindsAFileWrittenInBetween) {
  const std::string select = FilledDataFile("QELMENU.SEL");
  const std::string display = FilledDataFile("QELMENU.DAT");
  const std::string other_select = std::string(select).replace(select.find("<A>"), 3, "<a>") + "trailer\r\n";
  const std::string other_display = "\"the other program's menu\"\r\n<*>\r\n";
  for (const bool select_written : {true, false}) {
    SCOPED_TRACE(select_written ? "select file written" : "display file written");
    Put("QELMENUQ.SEL", select);
    Put("QELMENUQ.DAT", display);
    Shell shell = shell_;
    ASSERT_TRUE(OpenSubMenuFiles(*dos_, shell, kEntryQ));
    Put(select_written ? "QELMENUQ.SEL" : "QELMENUQ.DAT", select_written ? other_select : other_display);

    Shell fresh = shell;
    fresh.CheckedReads.clear();
    ASSERT_EQ(ReadSelectFile(*dos_, shell), kDosOk);
    ASSERT_EQ(ReadDisplayFile(*dos_, shell), DisplayRead::kLoaded);
    ASSERT_EQ(ReadSelectFile(*dos_, fresh), kDosOk);
    ASSERT_EQ(ReadDisplayFile(*dos_, fresh), DisplayRead::kLoaded);
    EXPECT_EQ(SelectFileBytes(shell), SelectFileBytes(fresh));
    EXPECT_EQ(DisplayFileBytes(shell), DisplayFileBytes(fresh));
    EXPECT_EQ(shell.SelectFileRead, fresh.SelectFileRead);
    EXPECT_EQ(shell.DisplayFileRead, fresh.DisplayFileRead);
    EXPECT_EQ(shell.entries[1].label.substr(0, 3), select_written ? "<a>" : "<A>");
    EXPECT_EQ(shell.DisplayLines[1] == "the other program's menu", !select_written);
  }
}

TEST_F(SubMenu, EmptyKeysAreSavedAsTheTemplateKey) {
  SetKeys("", "");
  ASSERT_TRUE(OpenSubMenuFiles(*dos_, shell_, kEntryQ));
  EXPECT_EQ(shell_.SelectFileName, "QELMENU_.SEL");
  EXPECT_EQ(shell_.DisplayFileName, "QELMENU_.DAT");
  EXPECT_EQ(shell_.PendingMessage, " [ Blank Menu and/or Select files are loaded! ]");
  EXPECT_NE(Get("QELMENU.SEL").find("\r\n<Q>,[MENU],_,_\r\n"), std::string::npos);
  EXPECT_EQ(Get("QELMENU_.SEL"), FilledDataFile("QELMENU_.SEL"));
}

TEST_F(SubMenu, DotKeysLeadToTheMainMenu) {
  shell_.SelectFileName = "QELMENUK.SEL";
  shell_.DisplayFileName = "QELMENUK.DAT";
  SetKeys(".", ".");
  ASSERT_TRUE(OpenSubMenuFiles(*dos_, shell_, kEntryQ));
  EXPECT_EQ(shell_.SelectFileName, "QELMENU.SEL");
  EXPECT_EQ(shell_.DisplayFileName, "QELMENU.DAT");
  EXPECT_EQ(shell_.PendingMessage, "");
}

// Refusals: the menu on the screen (sub-menu K here) keeps its entries and
// its file names, so that a later save cannot write it over another menu.
struct RefusalCase {
  const char* name;
  const char* select_key;
  const char* display_key;
  const char* removed;   // template taken away first, or nullptr
  const char* replaced;  // template replaced by a truncated one, or nullptr
  const char* message;
  const char* created;  // the one file that may be made, or nullptr
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

const RefusalCase kRefusals[] = {
    {"select template missing", "Q", "Q", "QELMENU_.SEL", nullptr, "[ QELMENU_.SEL not available! ]", nullptr},
    {"display template missing", "Q", "Q", "QELMENU_.DAT", nullptr,
     "[ QELMENUQ.SEL file created! ][ QELMENU_.DAT not available! ]", "QELMENUQ.SEL"},
    {"select template truncated", "Q", "Q", nullptr, "QELMENU_.SEL", "[ QELMENU_.SEL file corrupt! ]", nullptr},
    {"display template truncated", "Q", "Q", nullptr, "QELMENU_.DAT",
     "[ QELMENUQ.SEL file created! ][ QELMENU_.DAT file corrupt! ]", "QELMENUQ.SEL"},
    {"path separator as key", "\\", "Q", nullptr, nullptr, "[ Invalid menu file key! ]", nullptr},
    {"slash as key", "Q", "/", nullptr, nullptr, "[ Invalid menu file key! ]", nullptr},
    {"blank as key", " Q", "Q", nullptr, nullptr, "[ Invalid menu file key! ]", nullptr},
    {"colon as key", ":", "Q", nullptr, nullptr, "[ Invalid menu file key! ]", nullptr},
    {"control character as key", "\x01", "Q", nullptr, nullptr, "[ Invalid menu file key! ]", nullptr},
};

class SubMenuRefused : public SubMenu, public testing::WithParamInterface<RefusalCase> {};

TEST_P(SubMenuRefused, KeepsTheCurrentMenu) {
  const RefusalCase& c = GetParam();
  if (c.removed != nullptr) std::filesystem::remove(Host(c.removed));
  if (c.replaced != nullptr) Put(c.replaced, FilledDataFile(c.replaced).substr(0, 90));
  shell_.SelectFileName = "QELMENUK.SEL";
  shell_.DisplayFileName = "QELMENUK.DAT";
  SetKeys(c.select_key, c.display_key);
  const std::string before = Memory();
  const int files = CountFiles();

  EXPECT_FALSE(OpenSubMenuFiles(*dos_, shell_, kEntryQ));
  EXPECT_EQ(shell_.PendingMessage, c.message);
  EXPECT_EQ(Memory(), before);
  EXPECT_EQ(shell_.LoadState, 1);
  EXPECT_EQ(CountFiles(), files + (c.created ? 1 : 0));
  if (c.created != nullptr) {
    EXPECT_TRUE(Has(c.created));
  }
  EXPECT_EQ(Get("QELMENU.SEL"), FilledDataFile("QELMENU.SEL"));
  EXPECT_EQ(Get("QELMENU.DAT"), FilledDataFile("QELMENU.DAT"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SubMenuRefused, testing::ValuesIn(kRefusals),
                         testing_support::CaseName());

// Only a missing file is made from its template: one that is there but
// cannot be read (its mode) is the user's, and stays as it is.
TEST_F(SubMenu, AFileThatCannotBeReadIsNotMadeAnew) {
  Put("QELMENUQ.SEL", "the user's own\r\n");
  std::filesystem::permissions(Host("QELMENUQ.SEL"), std::filesystem::perms::owner_write);
  const int outcome = testing_support::RunAsNobody(root_, [&] {
    if (OpenSubMenuFiles(*dos_, shell_, kEntryQ)) return 1;
    return shell_.PendingMessage == "[ QELMENUQ.SEL cannot be read! ]" ? 0 : 2;
  });
  EXPECT_EQ(outcome, 0) << "1: opened, 2: another message";
  std::filesystem::permissions(Host("QELMENUQ.SEL"), std::filesystem::perms::owner_read,
                               std::filesystem::perm_options::add);
  EXPECT_EQ(Get("QELMENUQ.SEL"), "the user's own\r\n");
  EXPECT_FALSE(Has("QELMENUQ.DAT"));
}

TEST_F(SubMenu, MenuDirectoryThatIsGoneIsReported) {
  shell_.MenuPath = "C:\\GONE";
  EXPECT_FALSE(OpenSubMenuFiles(*dos_, shell_, kEntryQ));
  EXPECT_EQ(shell_.PendingMessage, "[ C:\\GONE not available! ]");
  EXPECT_EQ(shell_.SelectFileName, "QELMENU.SEL");
}

TEST_F(SubMenu, OnlyTheFirstKeyCharacterNamesTheFiles) {
  SetKeys("q/../../ETC", "Q\\..\\X");
  ASSERT_TRUE(OpenSubMenuFiles(*dos_, shell_, kEntryQ));
  EXPECT_EQ(shell_.SelectFileName, "QELMENUQ.SEL");
  EXPECT_EQ(shell_.DisplayFileName, "QELMENUQ.DAT");
  EXPECT_TRUE(Has("QELMENUQ.SEL"));
  EXPECT_TRUE(Has("QELMENUQ.DAT"));
}

struct KeyCase {
  const char* command;
  char key;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << "\"" << testing_support::Escaped(c.command) << "\""; }

class FileKey : public testing::TestWithParam<KeyCase> {};

TEST_P(FileKey, IsOneCharacterThatCanNameAFile) { EXPECT_EQ(MenuFileKey(GetParam().command), GetParam().key); }

INSTANTIATE_TEST_SUITE_P(Cases, FileKey,
                         testing::Values(KeyCase{"Q", 'Q'}, KeyCase{"q", 'Q'}, KeyCase{"Q/../X", 'Q'},
                                         KeyCase{".", '.'}, KeyCase{"_", '_'}, KeyCase{"7", '7'},
                                         KeyCase{"{", '{'}, KeyCase{"}", '}'}, KeyCase{"#", '#'},
                                         KeyCase{"&", '&'}, KeyCase{"\xB0", '\xB0'}, KeyCase{"", 0},
                                         KeyCase{"\\", 0}, KeyCase{"/", 0}, KeyCase{":", 0}, KeyCase{" ", 0},
                                         KeyCase{"*", 0}, KeyCase{"?", 0}, KeyCase{"|", 0}, KeyCase{"<", 0},
                                         KeyCase{"\"", 0}, KeyCase{"\x1F", 0}, KeyCase{"\x7F", 0}));

TEST(SubMenuNames, FromTheKey) {
  EXPECT_EQ(SelectFileNameOf('Q'), "QELMENUQ.SEL");
  EXPECT_EQ(DisplayFileNameOf('Q'), "QELMENUQ.DAT");
  EXPECT_EQ(SelectFileNameOf('.'), "QELMENU.SEL");
  EXPECT_EQ(DisplayFileNameOf('.'), "QELMENU.DAT");
  EXPECT_EQ(SelectFileNameOf('_'), "QELMENU_.SEL");
}

TEST(SubMenuEntry, MarkInAnyLetterCase) {
  EXPECT_TRUE(IsSubMenuEntry({"<Q>", {"[MENU]", "Q", "Q"}}));
  EXPECT_TRUE(IsSubMenuEntry({"<Q>", {"go [menu] now", "", ""}}));
  EXPECT_FALSE(IsSubMenuEntry({"<Q>", {"MENU", "", ""}}));
  EXPECT_FALSE(IsSubMenuEntry({"<Q>", {"", "[MENU]", ""}}));
}

}  // namespace
}  // namespace qel
