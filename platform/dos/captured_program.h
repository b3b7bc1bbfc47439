#pragma once
// A program run beside one that holds the terminal, and waited for: it
// reads nothing (its standard input is /dev/null) and what it writes on
// standard output and error comes back to the caller, never onto the screen.

#include <string>
#include <vector>

namespace qel {

// The status RunCapturing gives when the program could not be started.
inline constexpr int kProgramNotStarted = 127;

// argv[0] is a path when it holds a "/", else it is looked up on PATH; no
// shell is involved. Returns the exit status once the program ends (128 +
// the signal that ended it), or kProgramNotStarted with the reason in
// output ("cannot start NAME: No such file or directory").
int RunCapturing(const std::vector<std::string>& argv, std::string& output);

}  // namespace qel
