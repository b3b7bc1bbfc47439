#pragma once
// The far end of a pseudo-terminal, standing in for a device on a serial
// port: the program opens the slave by its path, the test reads from the
// master everything the program wrote. The peer holds the slave open too,
// so what was written stays readable after the program closes its end.

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace qel::testing_support {

class PtyPeer {
 public:
  PtyPeer() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) {
      const char* name = ptsname(master_);
      if (name != nullptr) path_ = name;
      slave_ = open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    }
  }
  ~PtyPeer() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  PtyPeer(const PtyPeer&) = delete;
  PtyPeer& operator=(const PtyPeer&) = delete;

  bool ok() const { return slave_ >= 0; }
  const std::string& path() const { return path_; }
  int slave() const { return slave_; }

  // What was written to the slave: the terminal layer hands it on to the
  // master a moment later, so this waits up to a deadline for at least
  // `at_least` bytes, then takes whatever else has arrived.
  std::string Received(size_t at_least) {
    constexpr int kDeadlineMs = 5000;
    std::string bytes;
    char buf[4096];
    for (int waited_ms = 0;;) {
      const int wait_ms = bytes.size() < at_least ? kPollStepMs : 0;
      pollfd ready{master_, POLLIN, 0};
      if (poll(&ready, 1, wait_ms) <= 0 || (ready.revents & POLLIN) == 0) {
        waited_ms += wait_ms;
        if (wait_ms == 0 || waited_ms >= kDeadlineMs) return bytes;
        continue;
      }
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n <= 0) return bytes;
      bytes.append(buf, static_cast<size_t>(n));
    }
  }

 private:
  static constexpr int kPollStepMs = 20;
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

}  // namespace qel::testing_support
