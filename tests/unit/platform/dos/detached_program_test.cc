// QEL_NOTIFY's program is started without a shell and not waited for, and
// leaves no child behind.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/dos/detached_program.h"
#include "tests/support/temp_dir.h"

namespace qel {
namespace {

using testing_support::TempDir;
using testing_support::WriteHostFile;

// A pipe the program inherits as descriptor 9 (the test's own standard
// descriptors are not the program's): what it writes there, read until it
// ends, with a deadline instead of a pause.
class RecordPipe {
 public:
  RecordPipe() {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    read_fd_ = fds[0];
    EXPECT_EQ(dup2(fds[1], kProgramFd), kProgramFd);
    close(fds[1]);
  }
  ~RecordPipe() { close(read_fd_); }
  // Pre: the program has been started; this process's write end goes.
  std::string ReadToEnd() {
    close(kProgramFd);
    std::string bytes;
    pollfd fd = {read_fd_, POLLIN, 0};
    char buffer[256];
    while (poll(&fd, 1, 10'000) == 1) {
      const ssize_t n = read(read_fd_, buffer, sizeof buffer);
      if (n <= 0) break;
      bytes.append(buffer, static_cast<size_t>(n));
    }
    return bytes;
  }
  static constexpr int kProgramFd = 9;

 private:
  int read_fd_ = -1;
};

TEST(DetachedProgram, GetsItsArgumentsAsTheyAreAndNoChildIsLeft) {
  TempDir dir;
  const std::filesystem::path recorder = dir.path() / "record";
  WriteHostFile(recorder, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" >&9\n");
  std::filesystem::permissions(recorder, std::filesystem::perms::owner_all);
  RecordPipe record;
  const std::string text = "21DEC26  10:00 Rent; $(rm -rf ~) `id` \"quoted\" \xC3\xA9";
  EXPECT_EQ(StartDetached(recorder.string(), {text}), 0);
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD) << "the program is not this process's to reap";
  EXPECT_EQ(record.ReadToEnd(), "1|" + text);
}

TEST(DetachedProgram, OneThatIsNotThereIsSaid) {
  EXPECT_EQ(StartDetached("qel-no-such-notifier", {"x"}), ENOENT);
  EXPECT_EQ(StartDetached("/no/such/dir/notify", {"x"}), ENOENT);
  EXPECT_EQ(StartDetached("", {"x"}), ENOENT);
}

}  // namespace
}  // namespace qel
