/*
 * Turns one stat of a path into a comparable stamp; a failed stat gives the default one, so two
 * failures compare equal.
 */
#include "platform/dos/file_stamp.h"

#include <sys/stat.h>

namespace qel {

FileStamp StampOf(const std::string& host_path) {
  struct stat st {};
  if (stat(host_path.c_str(), &st) != 0) return {};
  return {true, static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), st.st_size,
          static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

}  // namespace qel
