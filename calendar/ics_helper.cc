#include "calendar/ics_helper.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/dos/program_exec.h"

extern char** environ;

namespace qel {

namespace {

// argv of the helper: its path, then args.
std::vector<char*> HelperArgv(std::string& path, const std::vector<std::string>& args) {
  std::vector<char*> argv = {path.data()};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

std::string IcsHelperPath() { return ProgramDirectory() + "/" QEL_ICS_HELPER_FROM_BIN; }

int ExecIcsHelper(const std::vector<std::string>& args) {
  std::string path = IcsHelperPath();
  const std::vector<char*> argv = HelperArgv(path, args);
  std::fflush(nullptr);
  execv(path.c_str(), argv.data());
  return errno;
}

int RunIcsHelper(const std::vector<std::string>& args, std::string& output) {
  output.clear();
  std::string path = IcsHelperPath();
  const std::vector<char*> argv = HelperArgv(path, args);
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) {
    output = std::string("cannot start ") + path + ": " + std::strerror(errno);
    return kIcsHelperNotStarted;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDERR_FILENO);
  pid_t pid = 0;
  const int spawn_err = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);
  if (spawn_err != 0) {
    close(pipe_ends[0]);
    output = std::string("cannot start ") + path + ": " + std::strerror(spawn_err);
    return kIcsHelperNotStarted;
  }
  char buf[4096];
  for (;;) {
    const ssize_t n = read(pipe_ends[0], buf, sizeof buf);
    if (n > 0) {
      output.append(buf, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipe_ends[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return kIcsHelperNotStarted;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace qel
