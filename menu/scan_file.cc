/*
 * Turns the card file's bytes into a numbered list and back, ReadScanList setting the end position
 * and the unread tail that ScanListBytes later relies on.
 */
#include "menu/scan_file.h"

#include "common/text_reader.h"
#include "common/text_writer.h"

namespace qel {

bool ReadScanList(std::string bytes, ScanList& list) {
  TextReader reader(bytes);
  list.last = kScanFirstPosition;
  bool ended = false;
  while (!reader.AtEnd()) {
    if (list.last > kScanLastPosition) return false;
    std::string& line = list.lines[static_cast<size_t>(list.last)];
    reader.ReadLine(line);
    if (line == kScanEndLine) {
      ended = true;
      break;
    }
    ++list.last;
  }
  // Without an end line, its empty position must fit too.
  if (!ended && list.last > kScanLastPosition) return false;
  list.unread = bytes.substr(reader.bytes().size() - reader.Remaining());
  return true;
}

std::string ScanListBytes(const ScanList& list) {
  TextWriter out;
  for (int16_t position = 0; position < list.last; ++position) {
    const std::string& line = list.lines[static_cast<size_t>(position)];
    if (!line.empty()) out.Line(line);
  }
  out.Line(kScanEndLine);
  return out.bytes() + list.unread;
}

}  // namespace qel
