#pragma once
// The DOS side of the virtual PC: drives A-Z mapped to host directories, the
// current drive and a current directory per drive, DOS paths resolved on the
// host without regard to letter case, and whole-file operations. Errors come
// back as the numbers the programs trap.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class FileLock;
class OpenMark;
class Video;

// Error numbers as the programs' run-time reported them.
enum DosError : int {
  kDosOk = 0,
  kDosDeviceTimeout = 24,
  kDosBadFileName = 52,
  kDosFileNotFound = 53,
  kDosFileInUse = 55,  // "File already open": another program holds its lock past the wait
  kDosDeviceIoError = 57,
  kDosDiskFull = 61,
  kDosInputPastEnd = 62,
  kDosBadFileNameForm = 64,
  kDosDeviceUnavailable = 68,
  kDosPermissionDenied = 70,
  kDosDiskNotReady = 71,
  kDosPathFileAccess = 75,
  kDosPathNotFound = 76,
  // Not one of the run-time's: another program rewrote the file since it
  // was read, so it was not replaced.
  kDosFileChanged = 1000,
};

// What a file was when it was read or written: a rewrite compares it with
// what is there before replacing the file.
struct FileIdentity {
  bool present = false;  // false: there was no file
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t mtime_ns = 0;
  bool operator==(const FileIdentity&) const = default;
};

// Whoever holds the terminal in raw mode hands it over in its normal state
// before a child program runs, and takes it back afterwards.
class TerminalHandover {
 public:
  virtual ~TerminalHandover() = default;
  virtual void Release() = 0;
  virtual void Reclaim() = 0;
};

// How long a whole file written must last: a user's file is synced to the
// disk before it replaces the old one and its directory after; a file the
// next program reads at once (the hand-off file) is only renamed into place,
// whole all the same.
enum class FileKeeping { kDurable, kPassedOn };

class Dos {
 public:
  // QEL_DRIVES, as "C=/;D=/mnt/data". Unset or empty: C: is /. The current
  // drive and directory start as the host's working directory seen through
  // the map (C: at its root when no drive holds it, and the host working
  // directory moves there). Entries that are not LETTER=/host/dir are
  // skipped; a setting that maps no drive at all leaves C: as /.
  explicit Dos(const char* drives_setting);

  // Host directory of a drive (any case), "" if unmapped.
  std::string DriveRoot(char letter) const;
  // One line saying which entry of QEL_DRIVES could not be read or names no
  // directory, "" if all could; for the program to show before its screen
  // starts.
  const std::string& setting_problem() const { return setting_problem_; }

  char CurrentDrive() const { return current_drive_; }
  int SetCurrentDrive(char letter);  // any case; kDosDeviceUnavailable if unmapped
  // "C:\UTIL\MENU" for the given drive (0 = current).
  // "" for an unmapped drive.
  std::string CurrentDirectory(char drive = 0) const;
  // CHDIR: makes the path the current directory of its drive (not the
  // current drive, as on DOS). Also moves the host working directory when it
  // is the current drive.
  int ChangeDirectory(std::string_view dos_path);

  // A DOS path (drive optional, "\" or "/", relative or absolute, any case)
  // as a host path. Every component but the last must exist; the last is
  // matched without regard to case when present and kept as written when not.
  int Resolve(std::string_view dos_path, std::string& host_path) const;
  // The DOS name of a host path, if a drive holds it ("C:\UTIL").
  std::optional<std::string> DosPathOf(const std::string& host_path) const;
  // Makes the drive and directory holding a host directory current, as after
  // a command that changed directory.
  int AdoptHostDirectory(const std::string& host_dir);

  // True for an existing file that is not a directory.
  bool Exists(std::string_view dos_path) const;
  // The file's bytes, and what the file was as it was read (not present
  // when it is missing).
  int ReadWhole(std::string_view dos_path, std::string& bytes, FileIdentity* as_read = nullptr) const;
  // What the file is now (through links): not present when it is missing.
  int Identify(std::string_view dos_path, FileIdentity& identity) const;
  // As much of a text file as a reader of max_lines lines of at most max_line
  // bytes can use: those lines, each cut to max_line bytes, with their line
  // ends (CR LF, LF or a lone CR) as the file has them. `cut` says whether
  // anything was left out. The scan of what is left out ends after
  // kLinesScanLimit bytes, so a huge file costs no more than that.
  int ReadLines(std::string_view dos_path, size_t max_lines, size_t max_line, std::string& bytes,
                bool& cut, FileIdentity* as_read = nullptr) const;
  // Writes to a temporary file beside the target, then replaces the target,
  // under the file's lock (FileLock). With `expected`, the file is replaced
  // only while it is still the one read: kDosFileChanged, nothing written,
  // when another program changed it. `as_written` is the new file.
  int WriteWhole(std::string_view dos_path, std::string_view bytes,
                 FileKeeping keeping = FileKeeping::kDurable, const FileIdentity* expected = nullptr,
                 FileIdentity* as_written = nullptr) const;
  // As above, the file being the pieces one after the other: a caller that
  // holds a file's parts apart need not join them first.
  int WriteWhole(std::string_view dos_path, std::span<const std::string_view> pieces,
                 FileKeeping keeping = FileKeeping::kDurable, const FileIdentity* expected = nullptr,
                 FileIdentity* as_written = nullptr) const;
  // WriteWhole of a file the program read as `as_read` (ReadWhole's or
  // ReadLines' identity; not present when it was missing or could not be
  // read): while it is still that file it is replaced, and `as_read`
  // becomes the new one. Another program's version since, or a file that
  // could not be read, stays as it is, and the bytes go beside it as
  // dos_path + ".NEW": kDosFileChanged (or the error of that write).
  int Rewrite(std::string_view dos_path, std::string_view bytes, FileIdentity& as_read) const;
  // The file's lock (see file_lock.h), held until `lock` is released.
  int Lock(std::string_view dos_path, FileLock& lock, int wait_ms) const;
  // The lock a read takes to wait for a program writing the file now
  // (FileLock::TakeToRead): none is made where none is. `host_path`, when
  // given, is where the path was found, for the read that follows ("" when
  // it was not).
  int LockToRead(std::string_view dos_path, FileLock& lock, int wait_ms, std::string* host_path = nullptr) const;
  int MarkOpen(std::string_view dos_path, OpenMark& mark, bool& elsewhere) const;
  // Creates the file when it is missing.
  int Append(std::string_view dos_path, std::string_view bytes) const;
  int Delete(std::string_view dos_path) const;
  // Keeps the file as it is now under a second name too (replacing what has
  // that name), so that a WriteWhole after it leaves the old one there.
  int KeepCopy(std::string_view dos_path, std::string_view copy_path) const;
  // Removes the temporary files WriteWhole left in a directory ("" is the
  // current one) when their process is no longer running, as after a kill
  // during a save. Other files, and those of a process still running, stay.
  void RemoveStaleTemporaries(std::string_view dos_dir) const;

  void set_terminal(TerminalHandover* terminal) { terminal_ = terminal; }
  TerminalHandover* terminal() const { return terminal_; }
  // The screen CLS clears, besides the terminal's.
  void set_video(Video* video) { video_ = video; }
  Video* video() const { return video_; }

 private:
  // A DOS path found on the host.
  struct Location {
    int drive = 0;                    // 0 = A:
    std::vector<std::string> names;   // host names below the drive root
    bool present = false;             // whether the last name exists
    std::string host_path;
  };
  int Locate(std::string_view dos_path, Location& where) const;
  // The drive and "\" directory of a canonical host path, false if no
  // drive holds it.
  bool Place(const std::string& host_path, int& drive, std::string& dos_dir) const;
  void ReadDrivesSetting(std::string_view setting);

  std::array<std::string, 26> roots_;   // host directory of each drive, "" if unmapped
  std::array<std::string, 26> cwd_;     // current directory per drive, "\" form, without drive;
                                        // its names are the host's own
  char current_drive_ = 'C';            // always a mapped drive
  std::string setting_problem_;
  TerminalHandover* terminal_ = nullptr;
  Video* video_ = nullptr;
};

// Whole-file reads and writes of a host path, as ReadWhole and WriteWhole
// do for a DOS path: the write goes to a temporary file beside the target,
// made durable as keeping says, then renamed over it.
int ReadHostFileWhole(const std::string& host_path, std::string& bytes, FileIdentity* as_read = nullptr);
int ReadHostFileLines(const std::string& host_path, size_t max_lines, size_t max_line, std::string& bytes, bool& cut,
                      FileIdentity* as_read = nullptr);
int IdentifyHostFile(const std::string& host_path, FileIdentity& identity);

inline constexpr size_t kLinesScanLimit = size_t{16} << 20;
// A symbolic link is written through to the file it names (the temporary
// file beside that one); a link that names no file is refused
// (kDosPathNotFound). The new file keeps the old one's mode and, where the
// writer may give it, its owner and group.
int WriteHostFileWhole(std::string host_path, std::string_view bytes,
                       FileKeeping keeping = FileKeeping::kDurable, const FileIdentity* expected = nullptr,
                       FileIdentity* as_written = nullptr);
int WriteHostFileWhole(std::string host_path, std::span<const std::string_view> pieces,
                       FileKeeping keeping = FileKeeping::kDurable, const FileIdentity* expected = nullptr,
                       FileIdentity* as_written = nullptr);

// Removes the temporary files WriteHostFileWhole left in a host directory
// when their process is no longer running (Dos::RemoveStaleTemporaries for
// a folder no drive need hold).
void RemoveStaleTemporariesIn(const std::string& host_dir);

// Host errno as a DOS error number, noted as the host's reason for it.
int DosErrorFromErrno(int err);

// DOS told more than an error number on request (its extended error,
// int 21h function 59h); so does the virtual PC: the host's reason behind
// the DOS error its services returned last, "No such file or directory".
// For a number with no host reason noted behind it, what the number means.
std::string HostReason(int dos_error);
// "PATH: REASON": what a program's command line says of a file it cannot
// use, after its name ("qelcldr: /no/such.ics: No such file or directory").
std::string FileProblem(std::string_view path, int dos_error);
// The same for a DOS path, named by the host path it stands for
// ("/home/me/qel/QELCLDR.SKD: Permission denied").
std::string FileProblem(const Dos& dos, std::string_view dos_path, int dos_error);
// For the DOS service's own failures that no errno says: the reason
// behind dos_error, until the next one is noted. Returns dos_error.
int NoteHostReason(int dos_error, std::string_view reason);
// The same for a failure an errno says: its text is the reason, and the
// errno is kept beside it. Returns dos_error.
int NoteHostErrno(int dos_error, int err);
// The path a file operation failed on (the host's, or the DOS path that
// names no host file), kept beside dos_error until the next failure's.
// Returns dos_error; kDosOk notes nothing.
int NoteFailurePath(int dos_error, std::string_view path);

// What the DOS service noted of the failure behind dos_error: the errno
// (0 when none said it) and the path ("" when none was noted).
struct HostFailure {
  int host_errno = 0;
  std::string path;
};
HostFailure HostFailureOf(int dos_error);

}  // namespace qel
