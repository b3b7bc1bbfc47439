/*
 * Checks when a path definition counts as incomplete, and what adopting a new one does to the
 * Shell, the current drive and the select file. The incomplete cases need only a Shell with its
 * two path members set. The adoption tests work on a temporary drive with C:\MENU current: each
 * puts the path part in the Shell, passes the drive as an argument, and expects to go on, to check
 * again or to restart.
 */
#include "menu/path_definition.h"

#include <gtest/gtest.h>

#include <string>

#include "menu/select_file.h"
#include "tests/unit/menu/menu_dir.h"

namespace qel {
namespace {

struct IncompleteCase {
  const char* menu_path;
  const char* path_part;
  bool incomplete;
};

void PrintTo(const IncompleteCase& c, std::ostream* os) { *os << c.menu_path << " / " << c.path_part; }

class Incomplete : public testing::TestWithParam<IncompleteCase> {};

TEST_P(Incomplete, WhenAPartIsMissingOrThePathEndsWithABackslash) {
  Shell shell;
  shell.MenuPath = GetParam().menu_path;
  shell.PathPart = GetParam().path_part;
  EXPECT_EQ(PathDefinitionIncomplete(shell), GetParam().incomplete);
}

INSTANTIATE_TEST_SUITE_P(Cases, Incomplete,
                         testing::Values(IncompleteCase{"C:\\UTIL\\MENU", "UTIL\\MENU", false},
                                         IncompleteCase{"", "MENU", true},
                                         IncompleteCase{"C:\\MENU", "", true},
                                         IncompleteCase{"C:\\", "MENU", true}));

class Adopt : public test::MenuDir {};

// X,C:\,MENU fails the check; drive D and path TOOLS\MENU are stored.
TEST_F(Adopt, StoresTheNewDefinitionInTheSelectFile) {
  // Mixed case on the host, while the path part below is TOOLS\MENU: the adoption must find the
  // directory whatever its case.
  std::filesystem::create_directories(root_ / "d" / "Tools" / "Menu");
  setting_ = "C=" + root_.string() + ";D=" + (root_ / "d").string();
  // Drive D is known only through the new setting, so this Dos replaces the one from SetUp, and
  // C:\MENU has to be made current again before QELMENU.SEL is read by its bare name.
  dos_.emplace(setting_.c_str());
  ASSERT_EQ(dos_->ChangeDirectory("C:\\MENU"), kDosOk);
  std::string file = test::DataFile("QELMENU.SEL");
  file.replace(0, file.find("\r\n"), "X,C:\\,MENU");
  Put("QELMENU.SEL", file);
  ASSERT_EQ(ReadSelectFile(*dos_, shell_), kDosOk);
  ASSERT_TRUE(PathDefinitionIncomplete(shell_));

  shell_.PathPart = "TOOLS\\MENU";
  EXPECT_EQ(AdoptPathDefinition(*dos_, shell_, "D:"), PathCheck::kGoOn);
  EXPECT_EQ(shell_.MenuPath, "D:\\TOOLS\\MENU");
  EXPECT_EQ(dos_->CurrentDrive(), 'D');
  const std::string saved = test::ReadHostFile(root_ / "d" / "Tools" / "Menu" / "QELMENU.SEL");
  EXPECT_EQ(saved.substr(0, saved.find("\r\n")), "X,D:\\TOOLS\\MENU,TOOLS\\MENU");
  EXPECT_FALSE(PathDefinitionIncomplete(shell_));
}

TEST_F(Adopt, DirectoryThatCannotBeMadeCurrentAsksAgain) {
  // Filled as though a select file had been read; the test after this one leaves the slot alone
  // and gets kRestart.
  shell_.SelectTable[kBannerSlot] = "read";
  shell_.PathPart = "NOWHERE";
  EXPECT_EQ(AdoptPathDefinition(*dos_, shell_, "C:"), PathCheck::kCheckAgain);
  EXPECT_EQ(shell_.PathPart, "");
  EXPECT_NE(shell_.ErrorCode, 0);
  EXPECT_FALSE(Has("QELMENU.SEL"));

  // The failed call emptied the path part, so it is set again to leave the missing drive as the
  // only thing wrong.
  shell_.PathPart = "MENU";
  EXPECT_EQ(AdoptPathDefinition(*dos_, shell_, ""), PathCheck::kCheckAgain);
}

TEST_F(Adopt, WithoutASelectFileReadStartsAgain) {
  shell_.PathPart = "MENU";
  EXPECT_EQ(AdoptPathDefinition(*dos_, shell_, "C:"), PathCheck::kRestart);
  EXPECT_EQ(shell_.MenuPath, "C:\\MENU");
  EXPECT_FALSE(Has("QELMENU.SEL"));
}

}  // namespace
}  // namespace qel
