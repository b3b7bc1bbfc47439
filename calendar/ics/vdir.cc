/*
 * Lists, reads, writes and deletes the item files of one folder, with each outcome given as a DOS
 * error code. The stamps tie the functions together: a listing fills size, time and inode without
 * opening a file, while reading or writing an item adds the hash of its bytes. Writes and
 * deletions gain durability from a FlushVdir after them.
 */
#include "calendar/ics/vdir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/fnv_hash.h"
#include "platform/dos/dos.h"

namespace qel {

namespace {

constexpr std::string_view kItemSuffix = ".ics";

ItemStamp StampOf(const struct stat& st) {
  // Seconds and nanoseconds join into one count, and the hash stays 0 until the caller has the
  // bytes.
  return {static_cast<uint64_t>(st.st_size), static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
          static_cast<uint64_t>(st.st_ino), 0};
}

std::string PathOf(const std::string& dir, const std::string& name) { return dir + "/" + name; }

}  // namespace

bool UsableItemName(std::string_view name) {
  // The bare suffix ".ics" is refused. The cast matters where char is signed: a UTF-8 byte such as
  // 0xC3 would otherwise be negative and count as a control character.
  return name.size() > kItemSuffix.size() && name.ends_with(kItemSuffix) && name.front() != '.' &&
         name.find('/') == std::string_view::npos &&
         std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

int ListVdir(const std::string& dir, std::vector<VdirEntry>& entries) {
  entries.clear();
  DIR* folder = opendir(dir.c_str());
  if (folder == nullptr) return errno == ENOENT || errno == ENOTDIR ? kDosPathNotFound : DosErrorFromErrno(errno);
  const int fd = dirfd(folder);
  errno = 0;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    struct stat st;
    if (!UsableItemName(name) || fstatat(fd, name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    entries.push_back({name, StampOf(st)});
  }
  const int err = errno;
  closedir(folder);
  if (err != 0) return DosErrorFromErrno(err);
  // readdir gives no fixed order; sorting makes the result repeatable.
  std::sort(entries.begin(), entries.end(), [](const VdirEntry& a, const VdirEntry& b) { return a.name < b.name; });
  return kDosOk;
}

int ReadVdirItem(const std::string& dir, const std::string& name, std::string& bytes, ItemStamp& stamp) {
  const std::string path = PathOf(dir, name);
  struct stat st;
  // Taken before the bytes, so a file replaced between the two steps gets its old stamp here and
  // still looks changed at the next listing.
  if (stat(path.c_str(), &st) != 0) return DosErrorFromErrno(errno);
  if (const int err = ReadHostFileWhole(path, bytes); err != kDosOk) return err;
  stamp = StampOf(st);
  stamp.hash = ItemHash(bytes);
  return kDosOk;
}

int WriteVdirItem(const std::string& dir, const std::string& name, std::string_view bytes, ItemStamp& stamp) {
  const std::string path = PathOf(dir, name);
  if (const int err = WriteHostFileWhole(path, bytes, FileKeeping::kPassedOn); err != kDosOk) return err;
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return DosErrorFromErrno(errno);
  stamp = StampOf(st);
  stamp.hash = ItemHash(bytes);
  return kDosOk;
}

int DeleteVdirItem(const std::string& dir, const std::string& name) {
  if (unlink(PathOf(dir, name).c_str()) != 0 && errno != ENOENT) return DosErrorFromErrno(errno);
  return kDosOk;
}

int FlushVdir(const std::string& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return DosErrorFromErrno(errno);
  // Syncs the whole file system, file contents included, through any descriptor on it. The errno
  // is kept before close can alter it.
  const int err = syncfs(fd) == 0 ? 0 : errno;
  close(fd);
  return err == 0 ? kDosOk : DosErrorFromErrno(err);
}

uint64_t ItemHash(std::string_view bytes) { return Fnv1a64(bytes); }

}  // namespace qel
