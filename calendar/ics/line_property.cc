/*
 * Carries a schedule line into an X-QEL-LINE value and back. LineValue converts CP437 to UTF-8,
 * marks fragile bytes as %XX and then applies the TEXT escapes; LineOfValue undoes these steps in
 * exactly the reverse order, so a change to one needs its counterpart in the other.
 */
#include "calendar/ics/line_property.h"

#include "calendar/ics/content_lines.h"
#include "platform/terminal/cp437.h"

namespace qel {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string LineValue(std::string_view line) {
  const std::string utf8 = TextToUtf8(line);
  std::string marked;
  marked.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const bool end_blank = byte == ' ' && (i == 0 || i + 1 == utf8.size());
    // Marking "%" itself keeps typed text apart from marks: " 5%" becomes "%205%25" and reads back
    // unchanged.
    if (byte < 0x20 || byte == 0x7F || byte == '%' || end_blank) {
      marked += '%';
      marked += kHex[byte >> 4];
      marked += kHex[byte & 0xF];
    } else {
      marked += static_cast<char>(byte);
    }
  }
  return EscapedText(marked);
}

std::string LineOfValue(std::string_view value) {
  const std::string text = UnescapedText(value);
  if (text.find('%') == std::string::npos) return TextFromUtf8(text);
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A "%" without two hex digits after it is kept as it stands, as in "50% off".
    const int high = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
    if (low >= 0) {
      bytes += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      bytes += text[i];
    }
  }
  // Converted only once all marks are bytes again, since several marks may together form one UTF-8
  // character.
  return TextFromUtf8(bytes);
}

// Needs unfolded text: the continuation of a folded line would not start with the property's name
// and would stay behind.
std::string WithoutOurLines(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
    text.remove_prefix(line.size());
    if (!SameIcsName(line.substr(0, line.find_first_of(";:")), kLineProperty)) kept += line;
  }
  return kept;
}

}  // namespace qel
