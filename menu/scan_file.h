#pragma once
// QELMENU.SCN, the scanner's card file: free-text lines up to the line
// "<END>", held at positions 2-1024 of the scanner's list. What follows the
// end line (or a Ctrl-Z) is not read, and is written back after "<END>" at
// every save, so a save never drops what the file held.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qel {

inline constexpr std::string_view kScanFile = "QELMENU.SCN";
inline constexpr std::string_view kScanEndLine = "<END>";
inline constexpr int16_t kScanFirstPosition = 2;  // positions 0 and 1 are always empty
inline constexpr int16_t kScanLastPosition = 1024;

struct ScanList {
  std::array<std::string, kScanLastPosition + 1> lines;
  // The end line: "<END>" as read, or the empty position after the last
  // line. Positions after it are empty.
  int16_t last = kScanFirstPosition;
  std::string unread;  // the file's bytes after the end line, or from its Ctrl-Z on
};

// Loads the file's bytes into an empty list; false when its lines and the
// end position do not fit in positions 2-1024.
bool ReadScanList(std::string bytes, ScanList& list);

// The file as saved: every non-empty position before the end line in order,
// "<END>", then what was not read, unchanged.
std::string ScanListBytes(const ScanList& list);

}  // namespace qel
