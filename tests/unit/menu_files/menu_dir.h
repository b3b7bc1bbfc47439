#pragma once
// A menu directory C:\MENU in a fresh temporary drive C:, made current, and
// a Shell that names it; files are put in and read back as host bytes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "menu/shell_state.h"
#include "platform/dos.h"

namespace qel::test {

inline std::string ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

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

// Shows CR, LF and bytes outside printable ASCII, for failure output.
inline std::string Escaped(const std::string& bytes) {
  std::string out;
  for (const unsigned char c : bytes) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n\n";
    } else if (c < 0x20 || c >= 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

class MenuDir : public testing::Test {
 protected:
  void SetUp() override {
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_cwd_ = cwd;
    std::string pattern = (std::filesystem::temp_directory_path() / "qel-menu-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = std::filesystem::canonical(pattern);
    std::filesystem::create_directory(root_ / "MENU");
    setting_ = "C=" + root_.string();
    dos_.emplace(setting_.c_str());
    ASSERT_EQ(dos_->ChangeDirectory("C:\\MENU"), kDosOk);
    shell_.MenuPath = "C:\\MENU";
    shell_.PathPart = "MENU";
    shell_.SelectFileName = "QELMENU.SEL";
    shell_.DisplayFileName = "QELMENU.DAT";
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::current_path(old_cwd_, ignored);
    std::filesystem::remove_all(root_, ignored);
  }

  std::filesystem::path Host(const std::string& name) const { return root_ / "MENU" / name; }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(Host(name), std::ios::binary) << bytes;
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

  std::filesystem::path root_;
  std::string old_cwd_;
  std::string setting_;
  std::optional<Dos> dos_;
  Shell shell_;
};

}  // namespace qel::test
