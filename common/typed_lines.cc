#include "common/typed_lines.h"

#include <algorithm>
#include <string_view>

#include "platform/terminal/cp437.h"

namespace qel {

std::string WithTypedLinesAsCp437(std::string bytes) {
  const size_t text_end = std::min(bytes.find('\x1A'), bytes.size());
  const auto wide = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
  // Most files are plain ASCII or CP437: nothing to look at.
  if (std::none_of(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(text_end), wide)) return bytes;
  std::string out;
  out.reserve(bytes.size());
  size_t at = 0;
  while (at < text_end) {
    const size_t end = std::min(bytes.find_first_of("\r\n", at), text_end);
    const std::string_view line(bytes.data() + at, end - at);
    if (IsUtf8Text(line)) {
      out += TextFromUtf8(line);
    } else {
      out += line;
    }
    const size_t next = std::min(bytes.find_first_not_of("\r\n", end), text_end);
    out.append(bytes, end, next - end);
    at = next;
  }
  out.append(bytes, text_end, std::string::npos);
  return out;
}

}  // namespace qel
