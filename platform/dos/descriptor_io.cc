#include "platform/dos/descriptor_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace qel {
namespace {

// Pre: transfer is pread or pwrite, Byte char or const char to match.
template <typename Byte, typename Transfer>
bool TransferAllAt(Transfer transfer, int fd, Byte* data, size_t size, off_t at) {
  while (size > 0) {
    const ssize_t n = transfer(fd, data, size, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
    at += n;
  }
  return true;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A terminal opened without blocking: wait until it takes more.
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, -1) < 0 && errno != EINTR) return false;
    } else {
      if (n == 0) errno = EIO;
      return false;
    }
  }
  return true;
}

bool WriteAllAt(int fd, const void* data, size_t size, off_t at) {
  return TransferAllAt(pwrite, fd, static_cast<const char*>(data), size, at);
}

bool ReadAllAt(int fd, void* data, size_t size, off_t at) {
  return TransferAllAt(pread, fd, static_cast<char*>(data), size, at);
}

}  // namespace qel
