#include "platform/dos/file_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <thread>

#include "platform/dos/dos.h"

namespace qel {

// One lock file this process holds something on. The writer's lock is held
// on a description open for writing while a write lasts; the open marks on
// one open only for reading, which never keeps the disk from being made
// read-only meanwhile. The process's holds of one file are counted here:
// its OFD locks on two descriptions of one byte would wait on each other.
struct HeldLockFile {
  std::string path;
  int writer_fd = -1;
  int mark_fd = -1;
  int writers = 0;  // FileLocks holding byte 0
  int marks = 0;    // OpenMarks holding byte 1
};

namespace {

constexpr off_t kWriterByte = 0;
constexpr off_t kOpenMarkByte = 1;
constexpr auto kRetryStep = std::chrono::milliseconds(2);

using Clock = std::chrono::steady_clock;

// Every lock file this process holds something on, by path. Process-wide,
// as the locks themselves are.
std::map<std::string, std::unique_ptr<HeldLockFile>>& LockFiles() {
  static std::map<std::string, std::unique_ptr<HeldLockFile>> files;
  return files;
}

bool SetByte(int fd, short type, off_t byte) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = byte;
  range.l_len = 1;
  return fcntl(fd, F_OFD_SETLK, &range) == 0;
}

// Whether another description holds a lock on the byte that `type` would
// wait for.
bool TakenElsewhere(int fd, short type, off_t byte) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = byte;
  range.l_len = 1;
  return fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
}

// Tries until the deadline while another description holds a conflicting
// lock.
bool SetByteBy(int fd, short type, off_t byte, Clock::time_point deadline) {
  for (;;) {
    if (SetByte(fd, type, byte)) return true;
    if ((errno != EAGAIN && errno != EACCES && errno != EINTR) || Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kRetryStep);
  }
}

bool SameFile(int fd, const std::string& path) {
  struct stat opened, named;
  return fstat(fd, &opened) == 0 && stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

// The lock file opened with `type` set on `byte`, and still the one its name
// gives: one that its last holder removed meanwhile is opened anew.
int OpenLocked(const std::string& path, int mode, short type, off_t byte, Clock::time_point deadline, int& fd) {
  for (;;) {
    fd = open(path.c_str(), mode | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return DosErrorFromErrno(errno);
    if (!SetByteBy(fd, type, byte, deadline)) {
      const int err = errno;
      close(fd);
      fd = -1;
      return err == EAGAIN || err == EACCES ? kDosFileInUse : DosErrorFromErrno(err);
    }
    if (SameFile(fd, path)) return kDosOk;
    close(fd);
  }
}

// The last holder anywhere removes the lock file: only while it holds both
// bytes, on a description open for writing, and the name is still that file.
void RemoveIfLast(int writer_fd, const std::string& path) {
  if (SetByte(writer_fd, F_WRLCK, kWriterByte) && SetByte(writer_fd, F_WRLCK, kOpenMarkByte) &&
      SameFile(writer_fd, path)) {
    unlink(path.c_str());
  }
}

// The lock file's entry goes once the process holds nothing on it.
void ForgetIfIdle(HeldLockFile* held) {
  if (held->writers == 0 && held->marks == 0) LockFiles().erase(held->path);
}

HeldLockFile* EntryOf(const std::string& path) {
  auto& files = LockFiles();
  auto found = files.find(path);
  if (found == files.end()) found = files.emplace(path, std::make_unique<HeldLockFile>(HeldLockFile{path})).first;
  return found->second.get();
}

Clock::time_point DeadlineIn(int wait_ms) { return Clock::now() + std::chrono::milliseconds(wait_ms < 0 ? 0 : wait_ms); }

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string RealPathOr(const std::string& path, const std::string& otherwise) {
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return otherwise;
  std::string result(real);
  std::free(real);
  return result;
}

}  // namespace

namespace {

bool IsLink(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string LockFileIn(const std::string& dir, const std::string& file) {
  return (dir == "/" ? "" : dir) + "/." + NameOf(file) + ".lock";
}

}  // namespace

std::string LockFilePath(const std::string& host_path) {
  // The file a link names is the one written, so its lock is beside it;
  // the directory is named as the kernel knows it, whichever way the path
  // went there.
  const std::string file = IsLink(host_path) ? RealPathOr(host_path, host_path) : host_path;
  return LockFileIn(RealPathOr(DirectoryOf(file), DirectoryOf(file)), file);
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    held_ = other.held_;
    other.held_ = nullptr;
  }
  return *this;
}

int FileLock::Take(const std::string& host_path, int wait_ms) { return TakeAt(LockFilePath(host_path), wait_ms); }

int FileLock::TakeToRead(const std::string& host_path, int wait_ms) {
  Release();
  const auto missing = [](const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) != 0 && errno == ENOENT;
  };
  // Holding none, a lock file beside a file that is no link is found by
  // whichever name its directory has here.
  if (LockFiles().empty() && !IsLink(host_path) && missing(LockFileIn(DirectoryOf(host_path), host_path))) {
    return kDosOk;
  }
  const std::string path = LockFilePath(host_path);
  if (!LockFiles().contains(path) && missing(path)) return kDosOk;
  return TakeAt(path, wait_ms);
}

int FileLock::TakeAt(const std::string& lock_path, int wait_ms) {
  Release();
  HeldLockFile* held = EntryOf(lock_path);
  if (held->writers == 0) {
    const int err = OpenLocked(held->path, O_RDWR, F_WRLCK, kWriterByte, DeadlineIn(wait_ms), held->writer_fd);
    if (err != kDosOk) {
      ForgetIfIdle(held);
      return err;
    }
  }
  ++held->writers;
  held_ = held;
  return kDosOk;
}

void FileLock::Release() {
  if (held_ == nullptr) return;
  HeldLockFile* held = held_;
  held_ = nullptr;
  if (--held->writers > 0) return;
  if (held->marks == 0) RemoveIfLast(held->writer_fd, held->path);
  close(held->writer_fd);
  held->writer_fd = -1;
  ForgetIfIdle(held);
}

int OpenMark::Take(const std::string& host_path, bool& elsewhere) {
  Release();
  HeldLockFile* held = EntryOf(LockFilePath(host_path));
  if (held->marks == 0) {
    // Opened for the mark's byte: a lock file being removed is waited out.
    const int err = OpenLocked(held->path, O_RDONLY, F_RDLCK, kOpenMarkByte, DeadlineIn(kLockWaitMs), held->mark_fd);
    if (err != kDosOk) {
      ForgetIfIdle(held);
      return err;
    }
  }
  // Another program's mark is what an exclusive lock of the byte would
  // wait for.
  elsewhere = TakenElsewhere(held->mark_fd, F_WRLCK, kOpenMarkByte);
  ++held->marks;
  held_ = held;
  return kDosOk;
}

void OpenMark::Release() {
  if (held_ == nullptr) return;
  HeldLockFile* held = held_;
  held_ = nullptr;
  if (--held->marks > 0) return;
  close(held->mark_fd);
  held->mark_fd = -1;
  // With no write under way here, the last one out removes the file.
  if (held->writers == 0) {
    if (const int fd = open(held->path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW); fd >= 0) {
      RemoveIfLast(fd, held->path);
      close(fd);
    }
  }
  ForgetIfIdle(held);
}

}  // namespace qel
