#pragma once
// Reading and writing a menu file whole, with the error trapped into the
// shell's error code. Dos::WriteWhole fills a temporary file and replaces the
// old one only when it is complete, so a full or write-protected disk leaves
// the old file as it was.

#include <string>
#include <string_view>

#include "menu/shell_state.h"
#include "platform/dos/dos.h"

namespace qel {

// Stores a failed save's error as the error code and reports it in
// PendingMessage as SaveFailure says it; returns the error.
int ReportSaveFailure(Shell& shell, std::string_view name, int err);

// A file that was read (as `as_read`) written again: replaced only while
// it is still that file (Dos::Rewrite: another program's version stays and
// this one goes beside it as NAME.NEW, which PendingMessage says), a
// failure reported as ReportSaveFailure does.
int RewriteReadFile(Dos& dos, Shell& shell, std::string_view dos_path, std::string_view name,
                    std::string_view bytes, FileIdentity& as_read);

// RewriteReadFile of a menu file: when it did not read cleanly (`unclean`),
// the old file is first kept as dos_path + ".BAK" beside it and
// PendingMessage says so; a copy that cannot be made leaves the old file
// alone and the save fails. `unclean` is cleared once the new file is there.
int RewriteMenuFile(Dos& dos, Shell& shell, std::string_view dos_path, std::string_view name,
                    std::string_view bytes, bool& unclean, FileIdentity& as_read);

// Reads the first max_lines lines of a file under its lock, each cut to
// kRecordLimit (`cut` says whether anything was left out; `as_read` what
// the file was); the error code becomes the result, 0 when it was read.
// A check that reads the file just before its load, also under its lock.
// A ReadMenuFile of the same path and lines then takes what the check read
// (once) while the file is still the one read.
int ReadMenuFile(Dos& dos, Shell& shell, std::string_view dos_path, size_t max_lines, std::string& bytes,
                 bool* cut = nullptr, FileIdentity* as_read = nullptr);
int CheckMenuFile(Dos& dos, Shell& shell, std::string_view dos_path, size_t max_lines);

}  // namespace qel
