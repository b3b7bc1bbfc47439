#pragma once
// A program started on its own, never through a shell, and not waited for:
// it runs while the caller goes on with its screen. It gets /dev/null for
// its standard input and output, default signals in a session of its own,
// and no child of the caller is left behind to reap.

#include <string>
#include <vector>

namespace qel {

// Starts `program` (a path, or a name looked up on PATH) with `args` as its
// arguments after its name, exactly as given. 0 when it started, else the
// errno that kept it from starting (ENOENT: no such program).
int StartDetached(const std::string& program, const std::vector<std::string>& args);

}  // namespace qel
