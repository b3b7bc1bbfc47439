#pragma once
// Reading what a program wrote to a pseudo-terminal, from its master side,
// with a deadline instead of a sleep.

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>

namespace qel::testing_support {

inline constexpr std::chrono::seconds kPtyDeadline{10};

// Reads from the master into `got` until it holds `wanted` after byte
// `from`, the writer is gone, or the deadline passes. True when found.
inline bool ReadUntil(int master, std::string& got, std::string_view wanted, size_t from = 0) {
  const auto deadline = std::chrono::steady_clock::now() + kPtyDeadline;
  while (got.find(wanted, from) == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{master, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char buf[4096];
    const ssize_t n = read(master, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // EIO: the slave side was closed
    got.append(buf, static_cast<size_t>(n));
  }
  return true;
}

}  // namespace qel::testing_support
