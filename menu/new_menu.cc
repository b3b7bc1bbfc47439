#include "menu/new_menu.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/dos/host_lookup.h"
#include "platform/dos/program_exec.h"

namespace qel {
namespace {

bool IsSelectFile(std::string_view name) { return name.size() > 4 && name.substr(name.size() - 4) == ".SEL"; }

// The select file with its first line's menu path and path part replaced.
std::string WithPathDefinition(const std::string& bytes, const std::string& menu_path,
                               const std::string& path_part) {
  const size_t first_comma = bytes.find(',');
  const size_t line_end = bytes.find("\r\n");
  if (first_comma == std::string::npos || line_end == std::string::npos || first_comma > line_end) return bytes;
  return bytes.substr(0, first_comma + 1) + menu_path + "," + path_part + bytes.substr(line_end);
}

}  // namespace

std::string InstalledDataDirectory() { return ProgramDirectory() + "/../share/qel"; }

std::string WriteNewMenu(const Dos& dos, const std::string& data_dir, const std::string& host_dir) {
  if (mkdir(host_dir.c_str(), 0777) != 0 && errno != EEXIST) {
    return host_dir + ": " + std::strerror(errno);
  }
  char real[PATH_MAX];
  if (realpath(host_dir.c_str(), real) == nullptr) return host_dir + ": " + std::strerror(errno);
  struct stat st;
  if (stat(real, &st) == 0 && !S_ISDIR(st.st_mode)) return host_dir + ": " + std::strerror(ENOTDIR);
  const std::optional<std::string> menu_path = dos.DosPathOf(real);
  if (!menu_path) return std::string("no DOS drive holds ") + real + " (see QEL_DRIVES)";
  if (menu_path->find(',') != std::string::npos) {
    return "the menu path " + *menu_path + " holds a comma, which a path definition cannot";
  }
  // "C:\HOME\ME\QEL" is entered as "HOME\ME\QEL" at the path question.
  const std::string path_part = menu_path->substr(3);

  struct File {
    std::string name;
    std::string bytes;
  };
  std::vector<File> files;
  for (const char* name : kMenuFiles) {
    std::string found;
    if (MatchEntry(real, name, EntryKind::kAny, found) == kDosOk) {
      return HostJoin(real, found) + " is there already: a menu is not overwritten";
    }
    files.push_back({name, {}});
  }
  for (const char* name : kCompanionFiles) {
    std::string found;
    if (MatchEntry(real, name, EntryKind::kAny, found) != kDosOk) files.push_back({name, {}});
  }
  for (File& file : files) {
    if (const int err = ReadHostFileWhole(HostJoin(data_dir, file.name), file.bytes); err != kDosOk) {
      return FileProblem(HostJoin(data_dir, file.name), err);
    }
    if (IsSelectFile(file.name)) file.bytes = WithPathDefinition(file.bytes, *menu_path, path_part);
  }
  for (const File& file : files) {
    if (const int err = WriteHostFileWhole(HostJoin(real, file.name), file.bytes); err != kDosOk) {
      return FileProblem(HostJoin(real, file.name), err);
    }
  }
  return std::string();
}

}  // namespace qel
