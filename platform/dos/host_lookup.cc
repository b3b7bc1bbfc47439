#include "platform/dos/host_lookup.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/dos/dos.h"

namespace qel {
namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsOfKind(const std::string& host_path, EntryKind kind) {
  struct stat st;
  switch (kind) {
    case EntryKind::kAny:
      return lstat(host_path.c_str(), &st) == 0;
    case EntryKind::kDirectory:
      return stat(host_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    case EntryKind::kProgram:
      return IsRunnableFile(host_path);
  }
  return false;
}

// The names of the directory read last, kept while its times say it is
// unchanged: the next look for a name in another letter case takes one
// stat. A listing is trusted only once the directory's modification time is
// older than the listing by more than the coarsest stamp a file system
// gives (FAT's two seconds; ext3's one): a name made or removed after it
// then gives the directory another modification time, and a change time
// other than the kept one however its modification time was set back. A
// program search takes the names it read for its first name again for the
// others.
struct Listing {
  std::string dir;
  struct timespec mtime {};
  struct timespec ctime {};
  dev_t device = 0;
  ino_t inode = 0;
  int64_t listed_ns = 0;
  uint64_t search = 0;  // the program search it was read for, 0 none
  std::vector<std::string> names;
};
thread_local Listing last_listing;
// The program search under way (FindRunnable), 0 none: it reads a directory
// once for all its names, whatever the directory's times.
thread_local uint64_t active_search = 0;
thread_local uint64_t last_search = 0;

constexpr int64_t kCoarsestFileTimeNs = 2'000'000'000;

int64_t NanosOf(const struct timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

bool SameTimes(const struct timespec& a, const struct timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

int NamesIgnoringCase(const std::string& host_dir, std::string_view name, std::vector<std::string>& matches);

}  // namespace

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::string HostJoin(const std::string& host_dir, std::string_view name) {
  std::string path = host_dir;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

int MatchEntry(const std::string& host_dir, std::string_view name, EntryKind kind,
               std::string& found) {
  if (name.empty()) return kDosFileNotFound;
  errno = 0;
  if (IsOfKind(HostJoin(host_dir, name), kind)) {
    found = name;
    return kDosOk;
  }
  if (errno == ENAMETOOLONG) return DosErrorFromErrno(errno);
  return MatchEntryIgnoringCase(host_dir, name, kind, found);
}

int MatchEntryIgnoringCase(const std::string& host_dir, std::string_view name, EntryKind kind,
                           std::string& found) {
  if (name.empty()) return kDosFileNotFound;
  std::vector<std::string> matches;
  if (const int err = NamesIgnoringCase(host_dir, name, matches); err != kDosOk) return err;
  std::sort(matches.begin(), matches.end());
  for (const std::string& match : matches) {
    if (IsOfKind(HostJoin(host_dir, match), kind)) {
      found = match;
      return kDosOk;
    }
  }
  return kDosFileNotFound;
}

bool IsRunnableFile(const std::string& host_path) {
  struct stat st;
  return stat(host_path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         access(host_path.c_str(), X_OK) == 0;
}

std::vector<std::string> PathDirectories() {
  const char* path = std::getenv("PATH");
  // What execvp searches when PATH is unset.
  std::string_view rest = path != nullptr ? path : "/bin:/usr/bin";
  std::vector<std::string> dirs;
  for (;;) {
    const size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    dirs.emplace_back(dir.empty() ? "." : dir);
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return dirs;
}

std::optional<std::string> FindRunnable(const std::vector<std::string>& host_dirs,
                                        const std::vector<std::string>& names) {
  // One search: a directory is read once for all the names.
  active_search = ++last_search;
  std::optional<std::string> runnable;
  for (const std::string& dir : host_dirs) {
    for (const std::string& name : names) {
      std::string found;
      if (MatchEntry(dir, name, EntryKind::kProgram, found) == kDosOk) {
        runnable = HostJoin(dir, found);
        break;
      }
    }
    if (runnable) break;
  }
  active_search = 0;
  return runnable;
}

namespace {

// The directory's names equal to name without regard to case.
int NamesIgnoringCase(const std::string& host_dir, std::string_view name, std::vector<std::string>& matches) {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  struct stat st;
  if (stat(host_dir.c_str(), &st) != 0) return DosErrorFromErrno(errno);
  Listing& kept = last_listing;
  const bool unchanged = kept.dir == host_dir && kept.device == st.st_dev && kept.inode == st.st_ino &&
                         SameTimes(kept.mtime, st.st_mtim) && SameTimes(kept.ctime, st.st_ctim) &&
                         (kept.listed_ns - NanosOf(st.st_mtim) > kCoarsestFileTimeNs ||
                          (active_search != 0 && kept.search == active_search));
  if (!unchanged) {
    DIR* dir = opendir(host_dir.c_str());
    if (dir == nullptr) return DosErrorFromErrno(errno);
    Listing listing{host_dir, st.st_mtim, st.st_ctim, st.st_dev, st.st_ino, NanosOf(now), active_search, {}};
    errno = 0;
    while (const dirent* entry = readdir(dir)) listing.names.emplace_back(entry->d_name);
    const int read_error = errno;
    closedir(dir);
    if (read_error != 0) return DosErrorFromErrno(read_error);
    kept = std::move(listing);
  }
  for (const std::string& entry : kept.names) {
    if (EqualIgnoringCase(entry, name)) matches.push_back(entry);
  }
  return kDosOk;
}

}  // namespace

}  // namespace qel
