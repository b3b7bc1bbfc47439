#pragma once
// Program replacement: the running program ends and another starts in its
// place with the same console and current directory.

#include <string>

#include "platform/dos/dos.h"

namespace qel {

// Looks the program up in the DOS directory dir without regard to case, with
// or without .EXE, then beside the running program, then on PATH, hands the
// terminal over and execs it. Returns only on failure, with the error number.
int ReplaceProgram(Dos& dos, const std::string& dos_dir, const std::string& program_name);

// The lookup of ReplaceProgram: the host path of the first regular,
// executable file found. An empty dos_dir is the current directory.
// kDosBadFileNameForm for a name that is empty or holds a separator.
int FindProgram(const Dos& dos, const std::string& dos_dir, const std::string& program_name,
                std::string& host_path);

// The host directory of the running program, "" when the host does not say.
std::string ProgramDirectory();

}  // namespace qel
