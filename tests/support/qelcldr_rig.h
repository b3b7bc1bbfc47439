#pragma once
// qelcldr run as a whole process without its screen: a fresh current
// directory for its QELCLDR.SKD, a virtual clock and a time zone of its
// own, and what it wrote to standard output and standard error.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/dos_lines.h"

extern char** environ;

namespace qel::icalendar_test {

// Monday 21 December 2026: the import keeps 2025 to 2028.
inline constexpr const char* kClock = "2026-12-21T10:00:00";
// Other programs' times are turned into this zone's: CET, CEST in summer.
inline constexpr const char* kTimeZone = "Europe/Berlin";

struct Outcome {
  int status = -1;  // the exit status, 128 + the signal for one killed
  std::string out;
  std::string err;
};

inline std::string Fixture(std::string_view name) {
  return testing_support::ReadHostFile(std::string(QEL_FIXTURES) + "/" + std::string(name));
}

using test::CrLfLines;

// A message with DIR standing for the run's current directory.
inline std::string InDir(std::string_view message, const std::string& dir) {
  std::string text(message);
  if (const size_t at = text.find("DIR"); at != std::string::npos) text.replace(at, 3, dir);
  return text;
}

// What qelcldr says on standard error: each line after "qelcldr: ".
inline std::string Messages(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "qelcldr: " + line + "\n";
  return text;
}

class QelcldrRig {
 public:
  QelcldrRig() { std::filesystem::create_directory(Dir()); }

  // The current directory of the runs.
  std::filesystem::path Dir() const { return temp_.path() / "cwd"; }
  std::string Path(std::string_view name) const { return (Dir() / name).string(); }
  void Put(std::string_view name, std::string_view bytes) const { testing_support::WriteHostFile(Dir() / name, bytes); }
  std::string Get(std::string_view name) const { return testing_support::ReadHostFile(Dir() / name); }
  bool Has(std::string_view name) const { return std::filesystem::exists(Dir() / name); }

  Outcome Qelcldr(const std::vector<std::string>& args, const char* clock = kClock) const {
    return Program(std::string(QEL_BIN_DIR) + "/qelcldr", args, {std::string("QEL_CLOCK=") + clock});
  }

  // Any program found on PATH, in the same directory and zone; the
  // environment less every QEL_ setting, plus `settings`.
  Outcome Program(const std::string& program, const std::vector<std::string>& args,
              const std::vector<std::string>& settings = {}) const {
    std::vector<std::string> env;
    for (char** setting = environ; *setting != nullptr; ++setting) {
      const std::string_view text(*setting);
      if (!text.starts_with("QEL_") && !text.starts_with("TZ=")) env.emplace_back(text);
    }
    env.push_back(std::string("TZ=") + kTimeZone);
    env.insert(env.end(), settings.begin(), settings.end());
    std::vector<std::string> argv_texts = {program};
    argv_texts.insert(argv_texts.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& text : argv_texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& text : env) envp.push_back(text.data());
    envp.push_back(nullptr);
    const std::string out_path = (temp_.path() / "stdout").string();
    const std::string err_path = (temp_.path() / "stderr").string();
    const std::string dir = Dir().string();

    Outcome run;
    const pid_t pid = fork();
    if (pid < 0) {
      ADD_FAILURE() << "fork failed";
      return run;
    }
    if (pid == 0) {
      const int in = open("/dev/null", O_RDONLY);
      const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
      if (chdir(dir.c_str()) != 0) _exit(126);
      execvpe(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) {
      ADD_FAILURE() << "waitpid failed";
      return run;
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = testing_support::ReadHostFile(out_path);
    run.err = testing_support::ReadHostFile(err_path);
    return run;
  }

 private:
  testing_support::TempDir temp_;
};

}  // namespace qel::icalendar_test
