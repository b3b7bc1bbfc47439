#pragma once
// The diagnostic log kept in a file of the test's choosing for the scope
// (none for an empty path), and none again after it.

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/diagnostic_log.h"
#include "tests/support/temp_dir.h"

namespace qel::testing_support {

class KeptLog {
 public:
  KeptLog(std::string_view program, std::filesystem::path file) : file_(std::move(file)) {
    KeepDiagnosticLog(program, file_.string());
  }
  ~KeptLog() { KeepDiagnosticLog("", ""); }
  KeptLog(const KeptLog&) = delete;
  KeptLog& operator=(const KeptLog&) = delete;

  // The lines written, each after its time ("YYYY-MM-DD HH:MM:SS "); a
  // line that does not start with one is given whole. None while there is
  // no file.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream text(file_.empty() ? "" : ReadHostFile(file_));
    for (std::string line; std::getline(text, line);) {
      lines.push_back(StartsWithTime(line) ? line.substr(kTimeShape.size()) : line);
    }
    return lines;
  }

 private:
  // 9 a digit, any other character itself.
  static constexpr std::string_view kTimeShape = "9999-99-99 99:99:99 ";
  static bool StartsWithTime(std::string_view line) {
    if (line.size() < kTimeShape.size()) return false;
    for (size_t i = 0; i < kTimeShape.size(); ++i) {
      const bool digit = line[i] >= '0' && line[i] <= '9';
      if (kTimeShape[i] == '9' ? !digit : line[i] != kTimeShape[i]) return false;
    }
    return true;
  }

  std::filesystem::path file_;
};

}  // namespace qel::testing_support
