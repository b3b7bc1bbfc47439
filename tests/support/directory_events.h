#pragma once
// What was made and removed in one directory while a test watched it
// (inotify): each name in order, "+NAME" made, "-NAME" removed. The kernel
// queues each event as the call that makes it returns, so reading after the
// code under test needs no wait.

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qel::testing_support {

class DirectoryEvents {
 public:
  explicit DirectoryEvents(const std::filesystem::path& dir) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ < 0 || inotify_add_watch(fd_, dir.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO) < 0) {
      ADD_FAILURE() << "inotify on " << dir;
    }
  }
  ~DirectoryEvents() {
    if (fd_ >= 0) close(fd_);
  }
  DirectoryEvents(const DirectoryEvents&) = delete;
  DirectoryEvents& operator=(const DirectoryEvents&) = delete;

  // The events since the watch began or the last Read.
  std::vector<std::string> Read() {
    std::vector<std::string> events;
    alignas(inotify_event) char buf[4096];
    for (ssize_t n; (n = read(fd_, buf, sizeof buf)) > 0;) {
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buf + at);
        const bool made = (event->mask & (IN_CREATE | IN_MOVED_TO)) != 0;
        events.push_back((made ? "+" : "-") + std::string(event->name));
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return events;
  }

 private:
  int fd_;
};

}  // namespace qel::testing_support
