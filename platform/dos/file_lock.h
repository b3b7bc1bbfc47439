#pragma once
// One writer at a time: the lock every program of the suite takes on a file
// it rewrites, while it reads the file and while it writes it, and the mark
// an interactive program keeps on a file it has open. Both are open file
// description locks (fcntl F_OFD_SETLK) on ".NAME.lock" in the directory of
// the file (of a symbolic link's target): byte 0 is the writer's lock,
// exclusive; byte 1 holds the open marks, shared. The kernel lets them go
// however their holder ends, so none is ever stale, and the last holder out
// removes the lock file. Within a process the same file's lock is one: a
// write under a lock already held does not wait on itself.

#include <string>

namespace qel {

// How long a program waits for another's lock before it gives up; the
// others hold it only while they read or write.
inline constexpr int kLockWaitMs = 3000;

// ".NAME.lock" beside the file host_path names (beside its target when it
// is a symbolic link).
std::string LockFilePath(const std::string& host_path);

struct HeldLockFile;

class FileLock {
 public:
  FileLock() = default;
  ~FileLock() { Release(); }
  FileLock(FileLock&& other) noexcept : held_(other.held_) { other.held_ = nullptr; }
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the writer's lock of the file, waiting at most wait_ms while
  // another program holds it. kDosOk; kDosFileInUse when it is still held
  // elsewhere after the wait; the DOS error of a lock file that cannot be
  // made (a read-only directory), with nothing held.
  int Take(const std::string& host_path, int wait_ms = kLockWaitMs);
  // Take for a read, which only waits for a program writing the file now:
  // where no lock file is (and this process holds nothing on it) no program
  // writes it, so none is made and nothing is held. A writer that starts
  // meanwhile replaces the file whole, after the read opened the old one.
  int TakeToRead(const std::string& host_path, int wait_ms = kLockWaitMs);
  void Release();
  bool held() const { return held_ != nullptr; }

 private:
  int TakeAt(const std::string& lock_path, int wait_ms);

  HeldLockFile* held_ = nullptr;
};

class OpenMark {
 public:
  OpenMark() = default;
  ~OpenMark() { Release(); }
  OpenMark(const OpenMark&) = delete;
  OpenMark& operator=(const OpenMark&) = delete;

  // Marks the file open here for as long as the mark is held;
  // `elsewhere` tells whether another program has it open too. kDosOk or,
  // with nothing held, the error of a lock file that cannot be made.
  int Take(const std::string& host_path, bool& elsewhere);
  void Release();
  bool held() const { return held_ != nullptr; }

 private:
  HeldLockFile* held_ = nullptr;
};

}  // namespace qel
