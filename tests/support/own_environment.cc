// Every unit test program runs on a PATH, a HOME and settings of its own,
// whatever the machine and the user running it have: the PATH holds the
// machine's commands without an installed copy of the suite, HOME is a
// fresh empty directory, and no QEL_ setting, COMSPEC or XDG_ directory of
// the user's reaches a test or a program it starts. Linked into each test
// program, so it is in place before any test runs.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace qel::testing_support {
namespace {

bool UsersOwn(std::string_view name) {
  return name.starts_with("QEL_") || name == "COMSPEC" || name == "XDG_CONFIG_HOME" || name == "XDG_STATE_HOME" ||
         name == "XDG_DATA_HOME" || name == "XDG_CACHE_HOME" || name == "NO_COLOR" || name == "COLORTERM";
}

class OwnEnvironment {
 public:
  OwnEnvironment() {
    std::vector<std::string> names;
    for (char** setting = environ; *setting != nullptr; ++setting) {
      const std::string_view text(*setting);
      const std::string_view name = text.substr(0, text.find('='));
      if (UsersOwn(name)) names.emplace_back(name);
    }
    for (const std::string& name : names) unsetenv(name.c_str());
    setenv("PATH", QEL_TEST_PATH, 1);
    std::string home = (std::filesystem::temp_directory_path() / "qel_home.XXXXXX").string();
    if (mkdtemp(home.data()) != nullptr) {
      home_ = home;
      setenv("HOME", home.c_str(), 1);
    }
  }
  // Only by the process that made it: a test's child that ends with exit()
  // runs this too.
  ~OwnEnvironment() {
    std::error_code ignored;
    if (!home_.empty() && getpid() == maker_) std::filesystem::remove_all(home_, ignored);
  }
  OwnEnvironment(const OwnEnvironment&) = delete;
  OwnEnvironment& operator=(const OwnEnvironment&) = delete;

 private:
  std::filesystem::path home_;
  pid_t maker_ = getpid();
};

const OwnEnvironment kOwnEnvironment;

}  // namespace
}  // namespace qel::testing_support
