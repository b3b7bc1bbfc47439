#pragma once
// A temporary directory tree for the DOS tests, removed at the end, with the
// host working directory and the environment put back as they were.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/dos/dos.h"
#include "tests/support/temp_dir.h"

namespace qel::test {

class TempTree {
 public:
  const std::string& root() const { return root_; }
  std::string Path(const std::string& relative) const {
    return relative.empty() ? root_ : root_ + "/" + relative;
  }
  void Dir(const std::string& relative) const { std::filesystem::create_directories(Path(relative)); }
  void File(const std::string& relative, const std::string& bytes, mode_t mode = 0644) const {
    testing_support::WriteHostFile(Path(relative), bytes);
    chmod(Path(relative).c_str(), mode);
  }
  std::string Read(const std::string& relative) const { return testing_support::ReadHostFile(Path(relative)); }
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
  testing_support::TempDir dir_;
  std::string root_ = dir_.path().string();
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
