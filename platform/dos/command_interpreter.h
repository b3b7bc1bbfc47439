#pragma once
// The command interpreter: COMSPEC when set, otherwise /bin/sh, given one
// command line and waited for. "CLS" clears the console. A command that
// changes the directory carries the change to the next command and to the
// caller, as on DOS.

#include <string>

#include "platform/dos/dos.h"

namespace qel {

// Returns kDosOk when the command ran to its end (whatever its exit status),
// an error number when the interpreter could not be started.
int RunCommand(Dos& dos, const std::string& command_line);

}  // namespace qel
