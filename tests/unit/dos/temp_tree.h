#pragma once
// A temporary directory tree for the DOS tests, removed at the end, with the
// host working directory and the environment put back as they were.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "platform/dos.h"

namespace qel::test {

class TempTree {
 public:
  TempTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qel-dos-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    // Drive roots are compared without symbolic links.
    root_ = std::filesystem::canonical(pattern).string();
  }
  ~TempTree() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& root() const { return root_; }
  std::string Path(const std::string& relative) const {
    return relative.empty() ? root_ : root_ + "/" + relative;
  }
  void Dir(const std::string& relative) const { std::filesystem::create_directories(Path(relative)); }
  void File(const std::string& relative, const std::string& bytes, mode_t mode = 0644) const {
    std::ofstream(Path(relative), std::ios::binary) << bytes;
    chmod(Path(relative).c_str(), mode);
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(Path(relative), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  bool Has(const std::string& relative) const {
    return std::filesystem::exists(std::filesystem::symlink_status(Path(relative)));
  }
  // Names in a directory, for checking that nothing was left behind.
  int CountEntries(const std::string& relative) const {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Path(relative))) ++n;
    return n;
  }

 private:
  std::string root_;
};

inline std::string HostCwd() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) != nullptr ? std::string(buf) : std::string();
}

// Puts the working directory and the named variables back at the end.
class HostState {
 public:
  HostState() : cwd_(HostCwd()) {}
  ~HostState() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    if (chdir(cwd_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << cwd_;
  }
  HostState(const HostState&) = delete;
  HostState& operator=(const HostState&) = delete;

  void SetEnv(const std::string& name, const std::optional<std::string>& value) {
    if (saved_.count(name) == 0) {
      const char* old = std::getenv(name.c_str());
      saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }

 private:
  std::string cwd_;
  std::map<std::string, std::optional<std::string>> saved_;
};

// Records the hand-overs of the terminal in order.
class RecordingTerminal final : public TerminalHandover {
 public:
  void Release() override { log += 'R'; }
  void Reclaim() override { log += 'C'; }
  std::string log;
};

}  // namespace qel::test
