#pragma once
// A menu directory C:\MENU in a fresh temporary drive C:, made current, and
// a Shell that names it; files are put in and read back as host bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "menu/shell_state.h"
#include "platform/dos/dos.h"
#include "tests/support/byte_printers.h"
#include "tests/support/temp_dir.h"

namespace qel::test {

using testing_support::EscapedLines;
using testing_support::ReadHostFile;

inline std::string Fixture(const std::string& name) { return ReadHostFile(std::string(QEL_FIXTURES) + "/" + name); }
inline std::string DataFile(const std::string& name) {
  return ReadHostFile(std::string(QEL_FIXTURES) + "/../../data/" + name);
}

// A data file with its path definition filled in for C:\MENU, as the
// set-up script does.
inline std::string FilledDataFile(const std::string& name) {
  std::string bytes = DataFile(name);
  if (bytes.starts_with("QELMENU,C:\\,QEL\r\n")) bytes.replace(8, 7, "C:\\MENU,MENU");
  return bytes;
}

class MenuDir : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(root_ / "MENU");
    setting_ = "C=" + root_.string();
    dos_.emplace(setting_.c_str());
    ASSERT_EQ(dos_->ChangeDirectory("C:\\MENU"), kDosOk);
    shell_.MenuPath = "C:\\MENU";
    shell_.PathPart = "MENU";
    shell_.SelectFileName = "QELMENU.SEL";
    shell_.DisplayFileName = "QELMENU.DAT";
  }

  std::filesystem::path Host(const std::string& name) const { return root_ / "MENU" / name; }
  void Put(const std::string& name, const std::string& bytes) const {
    testing_support::WriteHostFile(Host(name), bytes);
  }
  std::string Get(const std::string& name) const { return ReadHostFile(Host(name)); }
  bool Has(const std::string& name) const { return std::filesystem::exists(Host(name)); }
  int CountFiles() const {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(root_ / "MENU")) ++n;
    return n;
  }
  // The installation's four menu files, set up for C:\MENU.
  void PutDataMenus() const {
    for (const char* name : {"QELMENU.SEL", "QELMENU.DAT", "QELMENU_.SEL", "QELMENU_.DAT"}) {
      Put(name, FilledDataFile(name));
    }
  }

  testing_support::TempDir dir_;
  testing_support::KeepWorkingDirectory cwd_;  // put back before the directory goes
  const std::filesystem::path root_ = dir_.path();
  std::string setting_;
  std::optional<Dos> dos_;
  Shell shell_;
};

}  // namespace qel::test
