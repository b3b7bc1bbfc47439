#include "platform/dos/host_lookup.h"

#include <dirent.h>
#include <sys/stat.h>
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
  DIR* dir = opendir(host_dir.c_str());
  if (dir == nullptr) return DosErrorFromErrno(errno);
  std::vector<std::string> matches;
  errno = 0;
  while (const dirent* entry = readdir(dir)) {
    if (EqualIgnoringCase(entry->d_name, name)) matches.emplace_back(entry->d_name);
  }
  const int read_error = errno;
  closedir(dir);
  if (read_error != 0) return DosErrorFromErrno(read_error);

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
  for (const std::string& dir : host_dirs) {
    for (const std::string& name : names) {
      std::string found;
      if (MatchEntry(dir, name, EntryKind::kProgram, found) == kDosOk) return HostJoin(dir, found);
    }
  }
  return std::nullopt;
}

}  // namespace qel
