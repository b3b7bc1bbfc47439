#pragma once
// What a host file was when a program read it: another program's save
// replaces it (a new inode) or changes its size or time, so a program that
// shows the file sees that it changed without reading it again.

#include <cstdint>
#include <string>

namespace qel {

struct FileStamp {
  bool present = false;  // false: there was no file
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t mtime_ns = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file now (through symbolic links); not present when it
// cannot be seen.
FileStamp StampOf(const std::string& host_path);

}  // namespace qel
