// The whole-file operations of the DOS service.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/descriptor_io.h"
#include "platform/dos.h"

namespace qel {
namespace {

constexpr int kTempAttempts = 100;

std::string ParentOf(const std::string& host_path) {
  const size_t slash = host_path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : host_path.substr(0, slash);
}

// ENOENT means the file is missing when its directory is there, and the
// path when not.
int ErrorOf(int err, const std::string& host_path) {
  if (err != ENOENT) return DosErrorFromErrno(err);
  struct stat st;
  const bool dir_there = stat(ParentOf(host_path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  return dir_there ? kDosFileNotFound : kDosPathNotFound;
}

// Opens a file for reading or writing; only regular files are text files (a
// FIFO would hang the program, a directory is no file).
int OpenFile(const std::string& host_path, int flags, int& fd) {
  fd = open(host_path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return ErrorOf(errno, host_path);
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(fd);
    return kDosPathFileAccess;
  }
  return kDosOk;
}

// A new file beside target, named so that no DOS program looks at it.
int CreateTemp(const std::string& target, std::string& temp_path, int& fd) {
  const std::string stem = ParentOf(target) + "/.qel-" + std::to_string(getpid()) + "-";
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    temp_path = stem + std::to_string(attempt) + ".tmp";
    fd = open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return kDosOk;
    if (errno != EEXIST) return ErrorOf(errno, target);
  }
  return kDosPathFileAccess;
}

// Fills the temporary file, gives it the old file's permissions and makes it
// durable; returns 0 or the errno that stopped it.
int FillTemp(int fd, std::string_view bytes, const struct stat* old) {
  if (!WriteAll(fd, bytes)) return errno;
  if (old != nullptr && fchmod(fd, old->st_mode & 07777) != 0) return errno;
  if (fsync(fd) != 0) return errno;
  return 0;
}

}  // namespace

bool Dos::Exists(std::string_view dos_path) const {
  std::string host;
  struct stat st;
  return Resolve(dos_path, host) == kDosOk && stat(host.c_str(), &st) == 0 &&
         !S_ISDIR(st.st_mode);
}

int ReadHostFileWhole(const std::string& host, std::string& bytes) {
  int fd = -1;
  if (const int err = OpenFile(host, O_RDONLY, fd); err != kDosOk) return err;
  std::string text;
  // Read in place at the size the file has now: no doubling of the buffer
  // while a large file comes in.
  struct stat st;
  if (fstat(fd, &st) == 0 && st.st_size > 0) text.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      close(fd);
      return DosErrorFromErrno(err);
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  bytes = std::move(text);
  return kDosOk;
}

int WriteHostFileWhole(std::string target, std::string_view bytes) {
  // A link stays a link: the file it names is the one replaced.
  if (char* real = realpath(target.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  struct stat old;
  const bool exists = stat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return kDosPathFileAccess;

  std::string temp;
  int fd = -1;
  if (const int err = CreateTemp(target, temp, fd); err != kDosOk) return err;
  int err = FillTemp(fd, bytes, exists ? &old : nullptr);
  if (close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    unlink(temp.c_str());
    return ErrorOf(err, target);
  }
  // The new file is in place; syncing its directory only makes the rename
  // durable sooner, and a directory that refuses changes nothing for the caller.
  if (const int dir = open(ParentOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return kDosOk;
}

int Dos::ReadWhole(std::string_view dos_path, std::string& bytes) const {
  std::string host;
  if (const int err = Resolve(dos_path, host); err != kDosOk) return err;
  return ReadHostFileWhole(host, bytes);
}

int Dos::WriteWhole(std::string_view dos_path, std::string_view bytes) const {
  std::string target;
  if (const int err = Resolve(dos_path, target); err != kDosOk) return err;
  return WriteHostFileWhole(std::move(target), bytes);
}

int Dos::Append(std::string_view dos_path, std::string_view bytes) const {
  std::string host;
  if (const int err = Resolve(dos_path, host); err != kDosOk) return err;
  int fd = -1;
  if (const int err = OpenFile(host, O_WRONLY | O_APPEND | O_CREAT, fd); err != kDosOk) {
    return err;
  }
  int err = WriteAll(fd, bytes) ? 0 : errno;
  if (close(fd) != 0 && err == 0) err = errno;
  return DosErrorFromErrno(err);
}

int Dos::Delete(std::string_view dos_path) const {
  std::string host;
  if (const int err = Resolve(dos_path, host); err != kDosOk) return err;
  struct stat st;
  if (lstat(host.c_str(), &st) != 0) return ErrorOf(errno, host);
  if (S_ISDIR(st.st_mode)) return kDosPathFileAccess;
  if (unlink(host.c_str()) != 0) return ErrorOf(errno, host);
  return kDosOk;
}

}  // namespace qel
