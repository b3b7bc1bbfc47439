#pragma once
// Finding entries of host directories the way DOS found its files: the name
// as written when the host has it, else without regard to letter case.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

enum class EntryKind {
  kAny,        // anything, a dangling symbolic link included
  kDirectory,  // a directory, or a link to one
  kProgram,    // a regular file we may execute
};

// The entry of host_dir named name: the exact name when it is of the kind,
// else the first entry of the kind, in byte order of names, equal to name
// without regard to ASCII letter case. Returns kDosOk, kDosFileNotFound, or
// the error of reading the directory.
int MatchEntry(const std::string& host_dir, std::string_view name, EntryKind kind,
               std::string& found);
// MatchEntry's search when the exact name is known not to be there: the
// directory read for the names equal to it without regard to case.
int MatchEntryIgnoringCase(const std::string& host_dir, std::string_view name, EntryKind kind,
                           std::string& found);

// Equal when ASCII letters are taken without their case.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

std::string HostJoin(const std::string& host_dir, std::string_view name);

bool IsRunnableFile(const std::string& host_path);

// The directories of PATH in order ("" entries are the working directory).
std::vector<std::string> PathDirectories();

// The first runnable file of the directories, each searched for each name.
std::optional<std::string> FindRunnable(const std::vector<std::string>& host_dirs,
                                        const std::vector<std::string>& names);

}  // namespace qel
