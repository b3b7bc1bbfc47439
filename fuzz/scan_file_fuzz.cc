// A QELMENU.SCN of arbitrary bytes read as the scanner reads it. When it
// loads, its save must load again with the same non-empty lines and the
// same unread rest, and saving that again must give the first save byte for
// byte: a save loses nothing of the file and a second one changes nothing.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "menu/scan_file.h"

namespace {

std::vector<std::string> NonEmptyLines(const qel::ScanList& list) {
  std::vector<std::string> lines;
  for (int position = 0; position < list.last; ++position) {
    const std::string& line = list.lines[static_cast<size_t>(position)];
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  auto first = std::make_unique<qel::ScanList>();
  if (!qel::ReadScanList(file, *first)) return 0;
  if (first->last < qel::kScanFirstPosition || first->last > qel::kScanLastPosition) __builtin_trap();
  const std::string saved = qel::ScanListBytes(*first);

  auto again = std::make_unique<qel::ScanList>();
  if (!qel::ReadScanList(saved, *again)) __builtin_trap();
  if (NonEmptyLines(*again) != NonEmptyLines(*first) || again->unread != first->unread) __builtin_trap();
  if (again->lines[static_cast<size_t>(again->last)] != qel::kScanEndLine) __builtin_trap();
  if (qel::ScanListBytes(*again) != saved) __builtin_trap();
  return 0;
}
