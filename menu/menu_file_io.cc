#include "menu/menu_file_io.h"

#include "common/text_reader.h"
#include "platform/dos/file_lock.h"
#include "platform/machine/diagnostic_log.h"
#include "screenlib/color/display.h"

namespace qel {

int ReportSaveFailure(Shell& shell, std::string_view name, int err) {
  shell.ErrorCode = static_cast<int16_t>(err);
  if (!shell.PendingMessage.empty()) shell.PendingMessage += ' ';
  shell.PendingMessage += SaveFailure(name, err);
  return err;
}

int RewriteReadFile(Dos& dos, Shell& shell, std::string_view dos_path, std::string_view name,
                    std::string_view bytes, FileIdentity& as_read) {
  const int err = dos.Rewrite(dos_path, bytes, as_read);
  if (err == kDosOk) return kDosOk;
  LogFileFailure("save", dos_path, err);
  return ReportSaveFailure(shell, name, err);
}

int RewriteMenuFile(Dos& dos, Shell& shell, std::string_view dos_path, std::string_view name,
                    std::string_view bytes, bool& unclean, FileIdentity& as_read) {
  // An old file that is gone meanwhile has nothing to keep.
  if (unclean && dos.Exists(dos_path)) {
    const std::string copy = std::string(dos_path) + ".BAK";
    if (const int err = dos.KeepCopy(dos_path, copy); err != kDosOk) {
      LogFileFailure("save", copy, err);
      return ReportSaveFailure(shell, name, err);
    }
    shell.PendingMessage += "[ Old " + std::string(name) + " kept as " + std::string(name) + ".BAK! ]";
  }
  const int err = RewriteReadFile(dos, shell, dos_path, name, bytes, as_read);
  if (err == kDosOk) unclean = false;
  return err;
}

namespace {

// What a check read of the file (found at host_path), taken out of the
// shell: true when the file is still the one read.
bool TakeCheckedRead(Dos& dos, Shell& shell, std::string_view dos_path, const std::string& host_path,
                     size_t max_lines, std::string& bytes, bool& cut, FileIdentity& identity) {
  auto& reads = shell.CheckedReads;
  const std::string directory = reads.empty() ? std::string() : dos.CurrentDirectory();
  for (auto read = reads.begin(); read != reads.end(); ++read) {
    if (read->dos_path != dos_path || read->directory != directory || read->max_lines != max_lines) continue;
    CheckedRead taken = std::move(*read);
    reads.erase(read);
    FileIdentity now;
    if (IdentifyHostFile(host_path, now) != kDosOk || !taken.identity.present || !(now == taken.identity)) {
      return false;
    }
    bytes = std::move(taken.bytes);
    cut = taken.cut;
    identity = taken.identity;
    return true;
  }
  return false;
}

}  // namespace

int ReadMenuFile(Dos& dos, Shell& shell, std::string_view dos_path, size_t max_lines, std::string& bytes,
                 bool* cut, FileIdentity* as_read) {
  bool left_out = false;
  FileIdentity read;
  int err = kDosOk;
  {
    // A program writing it now is waited for; the path found for that is
    // the one read.
    FileLock lock;
    std::string host;
    dos.LockToRead(dos_path, lock, kLockWaitMs, &host);
    if (host.empty()) {
      err = dos.ReadLines(dos_path, max_lines, kRecordLimit, bytes, left_out, &read);
    } else if (!TakeCheckedRead(dos, shell, dos_path, host, max_lines, bytes, left_out, read)) {
      err = ReadHostFileLines(host, max_lines, kRecordLimit, bytes, left_out, &read);
    }
  }
  if (cut != nullptr) *cut = left_out;
  if (as_read != nullptr) *as_read = read;
  // A missing file is made from its template or said on the screen.
  if (err != kDosFileNotFound) LogFileFailure("load", dos_path, err);
  shell.ErrorCode = static_cast<int16_t>(err);
  return err;
}

int CheckMenuFile(Dos& dos, Shell& shell, std::string_view dos_path, size_t max_lines) {
  CheckedRead read{std::string(dos_path), dos.CurrentDirectory(), max_lines, {}, false, {}};
  const int err = ReadMenuFile(dos, shell, dos_path, max_lines, read.bytes, &read.cut, &read.identity);
  if (err == kDosOk) shell.CheckedReads.push_back(std::move(read));
  return err;
}

}  // namespace qel
