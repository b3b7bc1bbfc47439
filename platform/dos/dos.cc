#include "platform/dos/dos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/dos/host_lookup.h"

namespace qel {
namespace {

constexpr int kNoDrive = -1;
constexpr int kDriveC = 2;

int DriveIndex(char letter) {
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  return kNoDrive;
}

char DriveLetter(int drive) { return static_cast<char>('A' + drive); }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsDosSeparator(char c) { return c == '\\' || c == '/'; }

// Applies the components of path to names: empty ones and "." change
// nothing, ".." drops the last name but never climbs above the root.
void ApplyComponents(std::string_view path, std::string_view separators,
                     std::vector<std::string>& names) {
  while (!path.empty()) {
    const size_t end = path.find_first_of(separators);
    const std::string_view part = path.substr(0, end);
    if (part == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!part.empty() && part != ".") {
      names.emplace_back(part);
    }
    if (end == std::string_view::npos) break;
    path.remove_prefix(end + 1);
  }
}

std::string JoinNames(const std::string& first, const std::vector<std::string>& names,
                      char separator) {
  std::string joined = first;
  for (const std::string& name : names) {
    if (joined.empty() || joined.back() != separator) joined += separator;
    joined += name;
  }
  return joined;
}

std::string HostWorkingDirectory() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) != nullptr ? std::string(buf) : std::string();
}

// The host path without symbolic links when it exists, else made absolute
// and tidied by its text alone, so that it compares with drive roots.
std::string CanonicalHostPath(std::string_view path) {
  std::string text(path);
  if (char* real = realpath(text.c_str(), nullptr)) {
    text = real;
    std::free(real);
    return text;
  }
  std::vector<std::string> names;
  if (path.empty() || path.front() != '/') ApplyComponents(HostWorkingDirectory(), "/", names);
  ApplyComponents(path, "/", names);
  return JoinNames("/", names, '/');
}

bool IsWithin(const std::string& path, const std::string& root) {
  if (root == "/") return !path.empty() && path.front() == '/';
  return path.compare(0, root.size(), root) == 0 &&
         (path.size() == root.size() || path[root.size()] == '/');
}

}  // namespace

Dos::Dos(const char* drives_setting) {
  ReadDrivesSetting(drives_setting != nullptr ? drives_setting : "");
  cwd_.fill("\\");
  // C: when it is mapped, else the first drive that is (there always is one).
  int first = kDriveC;
  for (int drive = 0; roots_[first].empty(); ++drive) first = drive;
  current_drive_ = DriveLetter(first);
  const std::string here = HostWorkingDirectory();
  if (!here.empty() && AdoptHostDirectory(here) == kDosOk) return;
  // No drive holds the working directory: children start at the drive's
  // root. A root that is missing leaves the host where it is, and every
  // access to the drive reports it not ready.
  SetCurrentDrive(current_drive_);
}

void Dos::ReadDrivesSetting(std::string_view setting) {
  bool mapped = false;
  while (!setting.empty()) {
    const size_t end = setting.find(';');
    const std::string_view entry = Trim(setting.substr(0, end));
    setting.remove_prefix(end == std::string_view::npos ? setting.size() : end + 1);
    if (entry.empty()) continue;

    const size_t eq = entry.find('=');
    const std::string_view letter = Trim(entry.substr(0, eq));
    const std::string_view dir =
        eq == std::string_view::npos ? std::string_view() : Trim(entry.substr(eq + 1));
    if (letter.size() != 1 || DriveIndex(letter[0]) == kNoDrive || dir.empty() ||
        dir.front() != '/') {
      if (setting_problem_.empty()) {
        setting_problem_ = "QEL_DRIVES: \"" + std::string(entry) +
                           "\" is not LETTER=/host/directory and is ignored";
      }
      continue;
    }
    roots_[DriveIndex(letter[0])] = CanonicalHostPath(dir);
    mapped = true;
    struct stat st;
    const std::string& root = roots_[DriveIndex(letter[0])];
    if (setting_problem_.empty() && (stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) {
      setting_problem_ = "QEL_DRIVES: \"" + std::string(entry) + "\" names no directory; the drive is not ready";
    }
  }
  if (!mapped) roots_[kDriveC] = "/";
}

std::string Dos::DriveRoot(char letter) const {
  const int drive = DriveIndex(letter);
  return drive == kNoDrive ? std::string() : roots_[drive];
}

int Dos::SetCurrentDrive(char letter) {
  const int drive = DriveIndex(letter);
  if (drive == kNoDrive || roots_[drive].empty()) return kDosDeviceUnavailable;
  std::vector<std::string> names;
  ApplyComponents(cwd_[drive], "\\", names);
  if (chdir(JoinNames(roots_[drive], names, '/').c_str()) != 0) {
    // The drive's directory has gone: DOS would be back at the root.
    if (chdir(roots_[drive].c_str()) != 0) {
      return errno == ENOENT ? kDosDiskNotReady : DosErrorFromErrno(errno);
    }
    cwd_[drive] = "\\";
  }
  current_drive_ = DriveLetter(drive);
  return kDosOk;
}

std::string Dos::CurrentDirectory(char drive) const {
  const int index = drive == 0 ? DriveIndex(current_drive_) : DriveIndex(drive);
  if (index == kNoDrive || roots_[index].empty()) return std::string();
  return std::string(1, DriveLetter(index)) + ":" + cwd_[index];
}

int Dos::ChangeDirectory(std::string_view dos_path) {
  Location where;
  if (const int err = Locate(dos_path, where); err != kDosOk) return err;
  struct stat st;
  if (!where.present || stat(where.host_path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return kDosPathNotFound;
  }
  if (where.drive == DriveIndex(current_drive_) && chdir(where.host_path.c_str()) != 0) {
    return DosErrorFromErrno(errno);
  }
  cwd_[where.drive] = JoinNames("\\", where.names, '\\');
  return kDosOk;
}

int Dos::Resolve(std::string_view dos_path, std::string& host_path) const {
  Location where;
  if (const int err = Locate(dos_path, where); err != kDosOk) return err;
  host_path = where.host_path;
  return kDosOk;
}

int Dos::Locate(std::string_view dos_path, Location& where) const {
  std::string_view path = Trim(dos_path);
  if (path.empty() || path.find('\0') != std::string_view::npos) return kDosBadFileNameForm;
  int drive = DriveIndex(current_drive_);
  if (path.size() >= 2 && path[1] == ':') {
    drive = DriveIndex(path[0]);
    if (drive == kNoDrive) return kDosBadFileNameForm;
    path.remove_prefix(2);
  }
  const std::string& root = roots_[drive];
  if (root.empty()) return kDosDeviceUnavailable;
  std::vector<std::string> wanted;
  if (path.empty() || !IsDosSeparator(path.front())) ApplyComponents(cwd_[drive], "\\", wanted);
  ApplyComponents(path, "\\/", wanted);

  where = Location{drive, {}, true, root};
  struct stat st;
  // A path the host has as written takes one look: the name by name search
  // below would find each name as written, the last one of any kind.
  std::string whole = root;
  for (const std::string& name : wanted) whole = HostJoin(whole, name);
  bool whole_missing = false;
  if (!wanted.empty()) {
    if (lstat(whole.c_str(), &st) == 0) {
      where.host_path = std::move(whole);
      where.names = std::move(wanted);
      return kDosOk;
    }
    whole_missing = errno == ENOENT;
  }
  // Else the directories above the last name, when the host has each as
  // written, take one look at them all.
  size_t i = 0;
  if (wanted.size() >= 2) {
    std::string above = root;
    for (size_t n = 0; n + 1 < wanted.size(); ++n) above = HostJoin(above, wanted[n]);
    if (stat(above.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      where.host_path = std::move(above);
      where.names.assign(wanted.begin(), wanted.end() - 1);
      i = wanted.size() - 1;
    }
  }
  if (i == 0 && (stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) return kDosDiskNotReady;
  for (; i < wanted.size(); ++i) {
    const bool last = i + 1 == wanted.size();
    const EntryKind kind = last ? EntryKind::kAny : EntryKind::kDirectory;
    std::string found;
    // The last name as written in the directory as written was not there.
    const int err = last && whole_missing && HostJoin(where.host_path, wanted[i]) == whole
                        ? MatchEntryIgnoringCase(where.host_path, wanted[i], kind, found)
                        : MatchEntry(where.host_path, wanted[i], kind, found);
    if (err == kDosFileNotFound) {
      if (!last) return NoteHostErrno(kDosPathNotFound, ENOENT);
      found = wanted[i];
      where.present = false;
    } else if (err != kDosOk) {
      return err;
    }
    where.host_path = HostJoin(where.host_path, found);
    where.names.push_back(std::move(found));
  }
  return kDosOk;
}

bool Dos::Place(const std::string& host_path, int& drive, std::string& dos_dir) const {
  // The drive with the longest root holding the path; among equal roots the
  // current drive, so that a command moving within it stays on it.
  int best = kNoDrive;
  for (int i = 0; i < static_cast<int>(roots_.size()); ++i) {
    if (roots_[i].empty() || !IsWithin(host_path, roots_[i])) continue;
    if (best == kNoDrive || roots_[i].size() > roots_[best].size() ||
        (roots_[i].size() == roots_[best].size() && i == DriveIndex(current_drive_))) {
      best = i;
    }
  }
  if (best == kNoDrive) return false;
  std::vector<std::string> names;
  ApplyComponents(std::string_view(host_path).substr(roots_[best].size()), "/", names);
  for (const std::string& name : names) {
    // A host name holding a backslash has no DOS spelling.
    if (name.find('\\') != std::string::npos) return false;
  }
  drive = best;
  dos_dir = JoinNames("\\", names, '\\');
  return true;
}

std::optional<std::string> Dos::DosPathOf(const std::string& host_path) const {
  int drive = kNoDrive;
  std::string dos_dir;
  if (!Place(CanonicalHostPath(host_path), drive, dos_dir)) return std::nullopt;
  return std::string(1, DriveLetter(drive)) + ":" + dos_dir;
}

int Dos::AdoptHostDirectory(const std::string& host_dir) {
  const std::string path = CanonicalHostPath(host_dir);
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kDosPathNotFound;
  int drive = kNoDrive;
  std::string dos_dir;
  if (!Place(path, drive, dos_dir)) return kDosPathNotFound;
  if (chdir(path.c_str()) != 0) return DosErrorFromErrno(errno);
  current_drive_ = DriveLetter(drive);
  cwd_[drive] = dos_dir;
  return kDosOk;
}

namespace {

// The host's reason behind the DOS error noted last, and the path of the
// failure noted last, per thread as errno is. Apart, so that a failure
// whose path is noted leaves the reason of an earlier one as it was.
struct NotedReason {
  int dos_error = kDosOk;
  int host_errno = 0;
  std::string reason;
};
thread_local NotedReason noted_reason;
struct NotedPath {
  int dos_error = kDosOk;
  std::string path;
};
thread_local NotedPath noted_path;

// What each number means when the host gave no reason for it, as the
// programs' run-time said it.
struct DosErrorText {
  int dos_error;
  std::string_view text;
};
constexpr DosErrorText kDosErrorTexts[] = {
    {kDosDeviceTimeout, "Device timeout"},
    {kDosBadFileName, "Bad file name or number"},
    {kDosFileNotFound, "File not found"},
    {kDosDeviceIoError, "Device I/O error"},
    {kDosDiskFull, "Disk full"},
    {kDosInputPastEnd, "Input past end of file"},
    {kDosBadFileNameForm, "Bad file name"},
    {kDosDeviceUnavailable, "Device unavailable"},
    {kDosPermissionDenied, "Permission denied"},
    {kDosDiskNotReady, "Disk not ready"},
    {kDosPathFileAccess, "Path/File access error"},
    {kDosPathNotFound, "Path not found"},
    {kDosFileInUse, "In use by another program"},
    {kDosFileChanged, "Changed by another program meanwhile"},
};

int DosErrorOfErrno(int err);

}  // namespace

int NoteHostReason(int dos_error, std::string_view reason) {
  noted_reason = {dos_error, 0, std::string(reason)};
  return dos_error;
}

int NoteHostErrno(int dos_error, int err) {
  noted_reason = {dos_error, err, std::strerror(err)};
  return dos_error;
}

int NoteFailurePath(int dos_error, std::string_view path) {
  if (dos_error != kDosOk) noted_path = {dos_error, std::string(path)};
  return dos_error;
}

HostFailure HostFailureOf(int dos_error) {
  HostFailure failure;
  if (dos_error == noted_reason.dos_error) failure.host_errno = noted_reason.host_errno;
  if (dos_error == noted_path.dos_error) failure.path = noted_path.path;
  return failure;
}

std::string HostReason(int dos_error) {
  if (dos_error == noted_reason.dos_error && !noted_reason.reason.empty()) return noted_reason.reason;
  for (const DosErrorText& known : kDosErrorTexts) {
    if (known.dos_error == dos_error) return std::string(known.text);
  }
  return "DOS error " + std::to_string(dos_error);
}

std::string FileProblem(std::string_view path, int dos_error) {
  return std::string(path) + ": " + HostReason(dos_error);
}

std::string FileProblem(const Dos& dos, std::string_view dos_path, int dos_error) {
  const std::string reason = HostReason(dos_error);  // before the look-up below notes its own
  std::string host_path;
  if (dos.Resolve(dos_path, host_path) != kDosOk) host_path = dos_path;
  return host_path + ": " + reason;
}

int DosErrorFromErrno(int err) {
  const int dos_error = DosErrorOfErrno(err);
  if (err != 0) NoteHostErrno(dos_error, err);
  return dos_error;
}

namespace {

int DosErrorOfErrno(int err) {
  switch (err) {
    case 0:
      return kDosOk;
    case ENOENT:
      return kDosFileNotFound;
    case ENOTDIR:
    case ELOOP:
      return kDosPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return kDosPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDosDiskFull;
    case ENAMETOOLONG:
    case EILSEQ:
      return kDosBadFileNameForm;
    case EISDIR:
    case EEXIST:
    case EBUSY:
    case ENOTEMPTY:
    case EMFILE:
    case ENFILE:
    case ENOEXEC:
      return kDosPathFileAccess;
    case ENXIO:
    case ENODEV:
      return kDosDeviceUnavailable;
    case ENOMEDIUM:
      return kDosDiskNotReady;
    default:
      return kDosDeviceIoError;
  }
}

}  // namespace

}  // namespace qel
