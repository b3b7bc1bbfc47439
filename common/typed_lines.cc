#include "common/typed_lines.h"

#include <algorithm>
#include <string_view>

#include "platform/terminal/cp437.h"

namespace qel {

namespace {

// Typed text whose CP437 form, once saved, is read back as CP437: a form
// that is UTF-8 text again would change at every load.
bool ReadsBackAsItsCp437(std::string_view text) {
  return IsUtf8Text(text) && !IsUtf8Text(TextFromUtf8(text));
}

}  // namespace

std::string WithTypedLinesAsCp437(std::string bytes, size_t kept) {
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
    const std::string_view characters = line.substr(0, BytesOfCharacters(line, kept));
    const std::string_view cp437_bytes = line.substr(0, kept);
    if (ReadsBackAsItsCp437(characters)) {
      out += TextFromUtf8(characters);
      out += line.substr(characters.size());
    } else if (ReadsBackAsItsCp437(cp437_bytes)) {
      out += TextFromUtf8(cp437_bytes);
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
