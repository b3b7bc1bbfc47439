// The whole-file operations of the DOS service.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/dos/descriptor_io.h"
#include "platform/dos/dos.h"
#include "platform/dos/file_lock.h"

namespace qel {
namespace {

constexpr int kTempAttempts = 100;
// A temporary file is ".qel-PID-N.tmp": named so that no DOS program looks
// at it, and by the process that writes it.
constexpr std::string_view kTempPrefix = ".qel-";
constexpr std::string_view kTempSuffix = ".tmp";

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
  return NoteHostErrno(dir_there ? kDosFileNotFound : kDosPathNotFound, ENOENT);
}

// Only regular files are text files: the reason another kind is refused.
int NotAFile(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return NoteHostErrno(kDosPathFileAccess, EISDIR);
  return NoteHostReason(kDosPathFileAccess, "Not a regular file");
}

FileIdentity IdentityOf(const struct stat& st) {
  constexpr int64_t kNanosPerSecond = 1'000'000'000;
  return {true, static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<int64_t>(st.st_size),
          static_cast<int64_t>(st.st_mtim.tv_sec) * kNanosPerSecond + st.st_mtim.tv_nsec};
}

// Opens a file for reading or writing, `st` what it is; only regular files
// are text files (a FIFO would hang the program, a directory is no file).
int OpenFile(const std::string& host_path, int flags, int& fd, struct stat& st) {
  fd = open(host_path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return ErrorOf(errno, host_path);
  // F_SETFL sets the status flags open was given (O_APPEND), without O_NONBLOCK.
  if (fstat(fd, &st) != 0 || fcntl(fd, F_SETFL, flags) != 0) {
    const int err = errno;
    close(fd);
    return NoteHostErrno(kDosPathFileAccess, err);
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    return NotAFile(st);
  }
  return kDosOk;
}

// A new file beside target, named so that no DOS program looks at it.
int CreateTemp(const std::string& target, std::string& temp_path, int& fd) {
  const std::string stem = ParentOf(target) + "/" + std::string(kTempPrefix) + std::to_string(getpid()) + "-";
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    temp_path = stem + std::to_string(attempt) + std::string(kTempSuffix);
    fd = open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return kDosOk;
    if (errno != EEXIST) return ErrorOf(errno, target);
  }
  return kDosPathFileAccess;
}

// The old file's owner and group for the new one. Only root gives a file
// away, and a group only its members: what the writer may not give stays
// its own, as on a file it makes.
void GiveOwner(int fd, const struct stat& old) {
  if (old.st_uid == geteuid() && old.st_gid == getegid()) return;
  if (fchown(fd, old.st_uid, old.st_gid) != 0) {
    const int group_only = fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    static_cast<void>(group_only);
  }
}

// Fills the temporary file, gives it the old file's owner, group and
// permissions and makes it durable when it is to be kept; returns 0 or the
// errno that stopped it, and what the new file is.
int FillTemp(int fd, std::span<const std::string_view> pieces, const struct stat* old, FileKeeping keeping,
             FileIdentity& written) {
  for (const std::string_view piece : pieces) {
    if (!WriteAll(fd, piece)) return errno;
  }
  if (old != nullptr) GiveOwner(fd, *old);
  if (old != nullptr && fchmod(fd, old->st_mode & 07777) != 0) return errno;
  if (keeping == FileKeeping::kDurable && fsync(fd) != 0) return errno;
  struct stat st;
  if (fstat(fd, &st) != 0) return errno;
  written = IdentityOf(st);
  return 0;
}

// The process id a temporary file's name holds, 0 for any other name.
pid_t WriterOfTemp(std::string_view name) {
  if (!name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix)) return 0;
  name.remove_prefix(kTempPrefix.size());
  name.remove_suffix(kTempSuffix.size());
  const size_t dash = name.find('-');
  const std::string_view pid = name.substr(0, dash);
  const std::string_view attempt = dash == std::string_view::npos ? std::string_view() : name.substr(dash + 1);
  const auto digits = [](std::string_view s) {
    return !s.empty() && s.size() <= 9 && s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!digits(pid) || !digits(attempt)) return 0;
  return static_cast<pid_t>(std::stol(std::string(pid)));
}

}  // namespace

void Dos::RemoveStaleTemporaries(std::string_view dos_dir) const {
  std::string host;
  if (Resolve(dos_dir.empty() ? "." : dos_dir, host) != kDosOk) return;
  RemoveStaleTemporariesIn(host);
}

void RemoveStaleTemporariesIn(const std::string& host) {
  DIR* dir = opendir(host.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const pid_t writer = WriterOfTemp(entry->d_name);
    // kill(pid, 0) fails with ESRCH only when no such process runs; one of
    // another user's (EPERM) is running.
    if (writer <= 0 || writer == getpid() || kill(writer, 0) == 0 || errno != ESRCH) continue;
    const std::string path = host + "/" + entry->d_name;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(path.c_str());
  }
  closedir(dir);
}

bool Dos::Exists(std::string_view dos_path) const {
  std::string host;
  struct stat st;
  return Resolve(dos_path, host) == kDosOk && stat(host.c_str(), &st) == 0 &&
         !S_ISDIR(st.st_mode);
}

namespace {

// A regular file's blocks, each given to `take` until it returns false or
// the file ends; `reserve` learns the size the file has now first, and
// `as_read` what the file is.
template <class Reserve, class Take>
int ReadBlocks(const std::string& host, Reserve reserve, Take take, FileIdentity* as_read = nullptr) {
  int fd = -1;
  struct stat st;
  if (const int err = OpenFile(host, O_RDONLY, fd, st); err != kDosOk) return err;
  if (st.st_size > 0) reserve(static_cast<size_t>(st.st_size));
  if (as_read != nullptr) *as_read = IdentityOf(st);
  char buf[65536];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      close(fd);
      return DosErrorFromErrno(err);
    }
    if (n == 0 || !take(std::string_view(buf, static_cast<size_t>(n)))) break;
  }
  close(fd);
  return kDosOk;
}

}  // namespace

int ReadHostFileWhole(const std::string& host, std::string& bytes, FileIdentity* as_read) {
  std::string text;
  FileIdentity read;
  // Read in place at the size the file has now: no doubling of the buffer
  // while a large file comes in.
  const int err = ReadBlocks(
      host, [&](size_t size) { text.reserve(size); },
      [&](std::string_view block) {
        text.append(block);
        return true;
      },
      &read);
  if (err == kDosOk) bytes = std::move(text);
  if (as_read != nullptr) *as_read = err == kDosOk ? read : FileIdentity{};
  return NoteFailurePath(err, host);
}

int IdentifyHostFile(const std::string& host, FileIdentity& identity) {
  struct stat st;
  if (stat(host.c_str(), &st) != 0) {
    identity = FileIdentity{};
    return errno == ENOENT ? kDosOk : NoteFailurePath(ErrorOf(errno, host), host);
  }
  identity = IdentityOf(st);
  return kDosOk;
}

namespace {

// The lines a reader can use, taken from the file's blocks as they come.
class LineKeeper {
 public:
  LineKeeper(size_t max_lines, size_t max_line) : max_lines_(max_lines), max_line_(max_line) {}

  // False once nothing more is kept or scanned.
  bool Take(std::string_view block) {
    for (size_t i = 0; i < block.size();) {
      const char c = block[i];
      if (after_cr_ && c == '\n') {  // the LF of a CR LF
        text_ += c;
        after_cr_ = false;
        ++i;
        continue;
      }
      after_cr_ = false;
      if (lines_ == max_lines_) return Cut();
      if (c == '\r' || c == '\n') {
        text_ += c;
        ++lines_;
        length_ = 0;
        after_cr_ = c == '\r';
        ++i;
        continue;
      }
      // One pass to the line end, where find_first_of would try each byte
      // against the pair in turn.
      size_t end = i;
      while (end < block.size() && block[end] != '\r' && block[end] != '\n') ++end;
      const size_t kept = std::min(end - i, max_line_ - std::min(length_, max_line_));
      text_.append(block.substr(i, kept));
      if (kept < end - i) {
        cut_ = true;
        skipped_ += end - i - kept;
        if (skipped_ > kLinesScanLimit) return false;
      }
      length_ += end - i;
      i = end;
    }
    return true;
  }
  std::string& text() { return text_; }
  bool cut() const { return cut_; }

 private:
  bool Cut() {
    cut_ = true;
    return false;
  }

  size_t max_lines_;
  size_t max_line_;
  std::string text_;
  size_t lines_ = 0;
  size_t length_ = 0;   // of the line being read
  size_t skipped_ = 0;  // bytes of lines beyond max_line
  bool after_cr_ = false;
  bool cut_ = false;
};

}  // namespace

int WriteHostFileWhole(std::string target, std::string_view bytes, FileKeeping keeping, const FileIdentity* expected,
                       FileIdentity* as_written) {
  return WriteHostFileWhole(std::move(target), std::span<const std::string_view>(&bytes, 1), keeping, expected,
                            as_written);
}

namespace {

int ReplaceHostFile(std::string target, std::span<const std::string_view> pieces, FileKeeping keeping,
                    const FileIdentity* expected, FileIdentity* as_written) {
  // A link stays a link: the file it names is the one replaced. One that
  // names no file (or a loop of links) is refused, never replaced by a file.
  struct stat link;
  if (lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char* real = realpath(target.c_str(), nullptr);
    if (real == nullptr) return kDosPathNotFound;
    target = real;
    std::free(real);
  }
  // Where no lock file can be made (a directory others may not write), the
  // write goes on without one, as before there were locks.
  FileLock lock;
  if (lock.Take(target) == kDosFileInUse) return kDosFileInUse;
  struct stat old;
  const bool exists = stat(target.c_str(), &old) == 0;
  if (expected != nullptr && !((exists ? IdentityOf(old) : FileIdentity{}) == *expected)) return kDosFileChanged;
  if (exists && !S_ISREG(old.st_mode)) return NotAFile(old);
  // A read-only file stays as it is, as DOS kept it: the rename below would
  // replace it all the same.
  if (exists && access(target.c_str(), W_OK) != 0) return DosErrorFromErrno(errno);

  std::string temp;
  int fd = -1;
  if (const int err = CreateTemp(target, temp, fd); err != kDosOk) return err;
  FileIdentity written;
  int err = FillTemp(fd, pieces, exists ? &old : nullptr, keeping, written);
  if (close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    unlink(temp.c_str());
    return ErrorOf(err, target);
  }
  if (as_written != nullptr) *as_written = written;
  if (keeping == FileKeeping::kPassedOn) return kDosOk;
  // The new file is in place; syncing its directory only makes the rename
  // durable sooner, and a directory that refuses changes nothing for the caller.
  if (const int dir = open(ParentOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return kDosOk;
}

}  // namespace

int WriteHostFileWhole(std::string target, std::span<const std::string_view> pieces, FileKeeping keeping,
                       const FileIdentity* expected, FileIdentity* as_written) {
  const std::string path = target;
  return NoteFailurePath(ReplaceHostFile(std::move(target), pieces, keeping, expected, as_written), path);
}

int Dos::ReadWhole(std::string_view dos_path, std::string& bytes, FileIdentity* as_read) const {
  std::string host;
  if (const int err = Resolve(dos_path, host); err != kDosOk) return NoteFailurePath(err, dos_path);
  return ReadHostFileWhole(host, bytes, as_read);
}

int Dos::Identify(std::string_view dos_path, FileIdentity& identity) const {
  std::string host;
  if (const int err = Resolve(dos_path, host); err != kDosOk) return NoteFailurePath(err, dos_path);
  return IdentifyHostFile(host, identity);
}

int Dos::Lock(std::string_view dos_path, FileLock& lock, int wait_ms) const {
  std::string host;
  if (const int err = Resolve(dos_path, host); err != kDosOk) return NoteFailurePath(err, dos_path);
  return NoteFailurePath(lock.Take(host, wait_ms), host);
}

int Dos::LockToRead(std::string_view dos_path, FileLock& lock, int wait_ms, std::string* host_path) const {
  std::string host;
  if (const int err = Resolve(dos_path, host); err != kDosOk) return NoteFailurePath(err, dos_path);
  const int err = NoteFailurePath(lock.TakeToRead(host, wait_ms), host);
  if (host_path != nullptr) *host_path = std::move(host);
  return err;
}

int Dos::MarkOpen(std::string_view dos_path, OpenMark& mark, bool& elsewhere) const {
  std::string host;
  if (const int err = Resolve(dos_path, host); err != kDosOk) return NoteFailurePath(err, dos_path);
  return NoteFailurePath(mark.Take(host, elsewhere), host);
}

int Dos::ReadLines(std::string_view dos_path, size_t max_lines, size_t max_line, std::string& bytes,
                   bool& cut, FileIdentity* as_read) const {
  std::string host;
  if (const int err = Resolve(dos_path, host); err != kDosOk) return NoteFailurePath(err, dos_path);
  return ReadHostFileLines(host, max_lines, max_line, bytes, cut, as_read);
}

int ReadHostFileLines(const std::string& host, size_t max_lines, size_t max_line, std::string& bytes, bool& cut,
                      FileIdentity* as_read) {
  LineKeeper keeper(max_lines, max_line);
  FileIdentity read;
  const int err = ReadBlocks(
      host, [](size_t) {}, [&](std::string_view block) { return keeper.Take(block); }, &read);
  if (as_read != nullptr) *as_read = err == kDosOk ? read : FileIdentity{};
  if (err != kDosOk) return NoteFailurePath(err, host);
  bytes = std::move(keeper.text());
  cut = keeper.cut();
  return kDosOk;
}

int Dos::WriteWhole(std::string_view dos_path, std::string_view bytes, FileKeeping keeping,
                    const FileIdentity* expected, FileIdentity* as_written) const {
  return WriteWhole(dos_path, std::span<const std::string_view>(&bytes, 1), keeping, expected, as_written);
}

int Dos::WriteWhole(std::string_view dos_path, std::span<const std::string_view> pieces, FileKeeping keeping,
                    const FileIdentity* expected, FileIdentity* as_written) const {
  std::string target;
  if (const int err = Resolve(dos_path, target); err != kDosOk) return NoteFailurePath(err, dos_path);
  return WriteHostFileWhole(std::move(target), pieces, keeping, expected, as_written);
}

int Dos::Rewrite(std::string_view dos_path, std::string_view bytes, FileIdentity& as_read) const {
  FileIdentity written;
  const int err = WriteWhole(dos_path, bytes, FileKeeping::kDurable, &as_read, &written);
  if (err == kDosOk) as_read = written;
  if (err != kDosFileChanged) return err;
  const int beside = WriteWhole(std::string(dos_path) + ".NEW", bytes);
  return beside == kDosOk ? kDosFileChanged : beside;
}

int Dos::Append(std::string_view dos_path, std::string_view bytes) const {
  std::string host;
  if (const int err = Resolve(dos_path, host); err != kDosOk) return NoteFailurePath(err, dos_path);
  int fd = -1;
  struct stat st;
  if (const int err = OpenFile(host, O_WRONLY | O_APPEND | O_CREAT, fd, st); err != kDosOk) {
    return NoteFailurePath(err, host);
  }
  int err = WriteAll(fd, bytes) ? 0 : errno;
  if (close(fd) != 0 && err == 0) err = errno;
  return NoteFailurePath(DosErrorFromErrno(err), host);
}

int Dos::KeepCopy(std::string_view dos_path, std::string_view copy_path) const {
  std::string from, to;
  if (const int err = Resolve(dos_path, from); err != kDosOk) return NoteFailurePath(err, dos_path);
  if (const int err = Resolve(copy_path, to); err != kDosOk) return NoteFailurePath(err, copy_path);
  if (unlink(to.c_str()) != 0 && errno != ENOENT) return NoteFailurePath(ErrorOf(errno, to), to);
  // A second link costs nothing, and the rename of the next write leaves
  // it the old file; where links are refused, a copy.
  if (link(from.c_str(), to.c_str()) == 0) return kDosOk;
  std::error_code failed;
  std::filesystem::copy_file(from, to, failed);
  return failed ? NoteFailurePath(ErrorOf(failed.value(), to), to) : kDosOk;
}

int Dos::Delete(std::string_view dos_path) const {
  std::string host;
  if (const int err = Resolve(dos_path, host); err != kDosOk) return NoteFailurePath(err, dos_path);
  struct stat st;
  int err = kDosOk;
  if (lstat(host.c_str(), &st) != 0) {
    err = ErrorOf(errno, host);
  } else if (S_ISDIR(st.st_mode)) {
    err = NotAFile(st);
  } else if (unlink(host.c_str()) != 0) {
    err = ErrorOf(errno, host);
  }
  return NoteFailurePath(err, host);
}

}  // namespace qel
