#pragma once
// The diagnostic log (QEL_LOG): the programs' messages of a save or load
// that failed are the DOS programs' own and say no more than that; with the
// log on, each such failure also adds one line to a file, with the host's
// side of it:
//   2026-12-21 15:30:02 qelcldr save /home/me/QELCLDR.SKD: DOS error 70: Read-only file system (errno 30)
// (the host's local time, the program, the operation, the path, the DOS
// error and the host's reason). A log that cannot be written is left
// unwritten: the program goes on as though it were off.

#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace qel {

// The log's file for the setting's value: "" when it is off (unset, empty
// or "off"); for "on" the file log under the state directory
// (StateFilePath); an absolute path names the file itself. Any other value
// is a problem ("QEL_LOG: ..."), and no log is kept.
std::string DiagnosticLogPath(const char* setting, const char* xdg_state_home, const char* home,
                              std::string& problem);

// From now on the program's failures go to the file at path; "" keeps none.
void KeepDiagnosticLog(std::string_view program_name, std::string path);

// While a log is kept, the line for a file operation that failed with
// dos_error (nothing for kDosOk): its path is the one the DOS service noted
// for the failure, else dos_path. Leaves errno and the DOS service's noted
// reason as they were.
void LogFileFailure(std::string_view operation, std::string_view dos_path, int dos_error);

}  // namespace qel
