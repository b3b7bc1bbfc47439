/*
 * Runs a program with its output and error streams joined in one pipe, collects the text until the
 * pipe closes, then reaps the child for its status. Reading comes before waiting, since a child
 * that fills the pipe would block and never exit.
 */
#include "platform/dos/captured_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace qel {

int RunCapturing(const std::vector<std::string>& args, std::string& output) {
  output.clear();
  if (args.empty()) {
    output = "no program to start";
    return kProgramNotStarted;
  }
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const auto not_started = [&](int err) {
    output = "cannot start " + args[0] + ": " + std::strerror(err);
    return kProgramNotStarted;
  };
  int pipe_ends[2];
  // Close-on-exec keeps the original pipe ends out of the program; the dup2 copies on descriptors
  // 1 and 2 stay open.
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return not_started(errno);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDERR_FILENO);
  pid_t pid = 0;
  const int spawn_err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The caller's write end must go before the loop, or read would never report end of file.
  close(pipe_ends[1]);
  if (spawn_err != 0) {
    close(pipe_ends[0]);
    return not_started(spawn_err);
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
    if (errno != EINTR) return kProgramNotStarted;
  }
  // Exit code 3 gives 3; death by SIGKILL (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace qel
