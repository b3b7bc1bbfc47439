/*
 * Gathers text as CR LF lines in one buffer, and separately joins items with commas, quoting just
 * those that NeedsQuotes picks.
 */
#include "common/text_writer.h"

namespace qel {
namespace {

// What the item read would not give back unquoted.
bool NeedsQuotes(std::string_view item) {
  // front() and back() below need at least one character.
  if (item.empty()) return false;
  return item.find_first_of(",\r\n") != std::string_view::npos || item.front() == ' ' || item.front() == '"' ||
         item.back() == ' ';
}

}  // namespace

void TextWriter::Line(std::string_view text) {
  bytes_.append(text);
  bytes_.append("\r\n");
}

std::string ItemText(std::string_view item) {
  if (!NeedsQuotes(item)) return std::string(item);
  std::string quoted = "\"";
  // So A "B", C is written "A 'B', C", while 5" disk stays unquoted and keeps its mark.
  for (const char c : item) quoted += c == '"' ? '\'' : c;
  quoted += '"';
  return quoted;
}

std::string ItemsText(std::initializer_list<std::string_view> items) {
  std::string text;
  bool first = true;
  for (const std::string_view item : items) {
    if (!first) text += ',';
    first = false;
    text += ItemText(item);
  }
  return text;
}

}  // namespace qel
