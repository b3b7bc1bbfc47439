/*
 * Finds a program's host file and replaces the running process with it. FindProgram supplies the
 * path to ReplaceProgram; only once it succeeds is the terminal released, and it is reclaimed if
 * execv returns, which means failure.
 */
#include "platform/dos/program_exec.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/dos/host_lookup.h"

namespace qel {
namespace {

constexpr std::string_view kExeSuffix = ".EXE";

}  // namespace

std::string ProgramDirectory() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  const std::string path(buf, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  // A slash at index 0 is kept: "/prog" gives "/", since "" means the directory is unknown.
  return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

int FindProgram(const Dos& dos, const std::string& dos_dir, const std::string& program_name,
                std::string& host_path) {
  if (program_name.empty() || program_name.find_first_of("\\/:") != std::string::npos) {
    return kDosBadFileNameForm;
  }
  // A DOS program is NAME.EXE; its Linux build is usually plain name.
  std::string stem = program_name;
  // The strict > leaves a bare ".EXE" whole; "edit.exe" is cut to "edit", and the names tried are
  // "edit" and "edit.EXE".
  if (stem.size() > kExeSuffix.size() &&
      EqualIgnoringCase(std::string_view(stem).substr(stem.size() - kExeSuffix.size()), kExeSuffix)) {
    stem.resize(stem.size() - kExeSuffix.size());
  }
  const std::vector<std::string> names = {stem, stem + std::string(kExeSuffix)};

  // Where this program lives (a lookup in /proc) and PATH are read only
  // when the named directory has no such program.
  std::optional<std::string> found;
  // A directory that does not resolve is not reported: the search goes on to the other
  // directories.
  if (std::string named_dir; dos.Resolve(dos_dir.empty() ? "." : dos_dir, named_dir) == kDosOk) {
    found = FindRunnable({named_dir}, names);
  }
  if (!found) {
    std::vector<std::string> dirs;
    if (std::string beside = ProgramDirectory(); !beside.empty()) dirs.push_back(beside);
    for (std::string& dir : PathDirectories()) dirs.push_back(std::move(dir));
    found = FindRunnable(dirs, names);
  }
  if (!found) return kDosFileNotFound;
  host_path = *found;
  return kDosOk;
}

int ReplaceProgram(Dos& dos, const std::string& dos_dir, const std::string& program_name) {
  std::string path;
  if (const int err = FindProgram(dos, dos_dir, program_name, path); err != kDosOk) return err;
  // A successful execv discards this process's memory, and with it any stdio output still
  // buffered.
  std::fflush(nullptr);
  TerminalHandover* terminal = dos.terminal();
  if (terminal != nullptr) terminal->Release();
  char* const argv[] = {path.data(), nullptr};
  execv(path.c_str(), argv);
  // Reached only when execv failed; errno is saved before Reclaim can change it.
  const int err = errno;
  if (terminal != nullptr) terminal->Reclaim();
  return DosErrorFromErrno(err);
}

}  // namespace qel
