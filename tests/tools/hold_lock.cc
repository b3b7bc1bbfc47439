// Holds the lock every program of the suite takes on a file it rewrites,
// as another program in the middle of a long write would: takes it, says
// "held" on standard output, and lets it go when its standard input ends.

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/file_lock.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: hold_lock FILE\n");
    return 2;
  }
  qel::FileLock lock;
  if (const int err = lock.Take(argv[1], qel::kLockWaitMs); err != qel::kDosOk) {
    std::fprintf(stderr, "hold_lock: %s: %s\n", argv[1], qel::HostReason(err).c_str());
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  char byte;
  while (read(STDIN_FILENO, &byte, 1) > 0) {
  }
  return 0;
}
