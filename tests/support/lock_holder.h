#pragma once
// Another program holding a file's lock or its open mark: a child process
// that takes it, says so, and lets it go when the test says (or when the
// holder goes out of scope). Pre: the test process holds no lock of the
// file itself (a child shares what its parent holds).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/file_lock.h"

namespace qel::testing_support {

class LockHolder {
 public:
  enum class Holds { kLock, kOpenMark };

  LockHolder(const std::string& host_path, Holds holds) {
    int ready[2], go[2];
    if (pipe(ready) != 0 || pipe(go) != 0) {
      ADD_FAILURE() << "pipe";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(go[1]);
      FileLock lock;
      OpenMark mark;
      bool elsewhere = false;
      const int err = holds == Holds::kLock ? lock.Take(host_path, 0) : mark.Take(host_path, elsewhere);
      const char said = err == kDosOk ? 'Y' : 'N';
      if (write(ready[1], &said, 1) != 1) _exit(2);
      char byte;
      while (read(go[0], &byte, 1) < 0) {
      }
      lock.Release();
      mark.Release();
      _exit(0);
    }
    close(ready[1]);
    close(go[0]);
    go_ = go[1];
    char said = 0;
    if (read(ready[0], &said, 1) != 1 || said != 'Y') ADD_FAILURE() << "the holder could not take it";
    close(ready[0]);
  }
  ~LockHolder() { LetGo(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // Lets it go and waits until the holder has ended.
  void LetGo() {
    if (pid_ <= 0) return;
    close(go_);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int go_ = -1;
};

}  // namespace qel::testing_support
