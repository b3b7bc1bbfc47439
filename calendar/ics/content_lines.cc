#include "calendar/ics/content_lines.h"

#include <algorithm>

namespace qel {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kFoldOctets = 75;
// VCALENDAR, VEVENT, VALARM is as deep as real files go; deeper BEGIN lines
// are not understood, so a file of nothing but BEGIN lines costs no stack.
constexpr size_t kDeepestComponent = 8;

// The place of the colon that ends the name and parameters: the first one
// outside double quotes.
size_t ValueColon(std::string_view line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ':' && !quoted) return i;
  }
  return std::string_view::npos;
}

// CR LF, LF or a lone CR end a line; one followed by a blank or a tab is a
// fold and goes with that blank.
std::string Unfolded(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::string out;
  out.reserve(text.size() + 1);
  size_t i = 0;
  while (i < text.size()) {
    size_t end = i;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    out.append(text, i, end - i);
    if (end == text.size()) break;
    i = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    if (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
      ++i;
    } else {
      out += '\n';
    }
  }
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

}  // namespace

bool SameIcsName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

bool IcsProperty::Is(std::string_view other_name) const { return SameIcsName(name, other_name); }

std::optional<std::string_view> IcsProperty::Param(std::string_view param_name) const {
  std::string_view rest = params;
  while (!rest.empty()) {
    rest.remove_prefix(1);  // the ";"
    size_t end = 0;
    bool quoted = false;
    while (end < rest.size() && (quoted || rest[end] != ';')) {
      if (rest[end] == '"') quoted = !quoted;
      ++end;
    }
    const std::string_view param = rest.substr(0, end);
    rest.remove_prefix(end);
    const size_t equals = param.find('=');
    if (equals == std::string_view::npos || !SameIcsName(param.substr(0, equals), param_name)) continue;
    std::string_view value = param.substr(equals + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return value;
  }
  return std::nullopt;
}

bool IcsComponent::Is(std::string_view other_name) const { return SameIcsName(name, other_name); }

IcsDocument::IcsDocument(std::string_view text) : unfolded_(Unfolded(text)) {
  const std::string_view all = unfolded_;
  std::vector<IcsComponent> open;
  std::vector<size_t> open_at;
  const auto close_last = [&](size_t end) {
    IcsComponent done = std::move(open.back());
    done.text = all.substr(open_at.back(), end - open_at.back());
    open.pop_back();
    open_at.pop_back();
    (open.empty() ? components_ : open.back().children).push_back(std::move(done));
  };
  size_t at = 0;
  while (at < all.size()) {
    const size_t end = all.find('\n', at) + 1;
    const std::string_view line = all.substr(at, end - at - 1);
    const size_t line_at = at;
    at = end;
    if (line.empty()) continue;
    const IcsProperty property = PropertyAt(static_cast<uint32_t>(line_at));
    if (ValueColon(line) == std::string_view::npos) {
      ++lines_not_understood_;
    } else if (property.Is("BEGIN") && open.size() < kDeepestComponent) {
      open.emplace_back();
      open.back().name = property.value;
      open_at.push_back(line_at);
    } else if (property.Is("END")) {
      auto match = std::find_if(open.rbegin(), open.rend(), [&](const IcsComponent& c) { return c.Is(property.value); });
      if (match == open.rend()) {
        ++lines_not_understood_;
        continue;
      }
      // Components left open inside the one that ends end with it.
      const size_t keep = static_cast<size_t>(open.rend() - match) - 1;
      while (open.size() > keep) close_last(end);
    } else if (open.empty() || property.Is("BEGIN")) {
      ++lines_not_understood_;
    } else {
      open.back().property_lines.push_back(static_cast<uint32_t>(line_at));
    }
  }
  while (!open.empty()) close_last(all.size());
}

IcsProperty IcsDocument::PropertyAt(uint32_t line_at) const {
  std::string_view line = std::string_view(unfolded_).substr(line_at);
  line = line.substr(0, line.find('\n'));
  IcsProperty property;
  const size_t colon = ValueColon(line);
  const std::string_view head = line.substr(0, colon == std::string_view::npos ? line.size() : colon);
  const size_t semicolon = head.find(';');
  property.name = head.substr(0, semicolon);
  if (semicolon != std::string_view::npos) property.params = head.substr(semicolon);
  if (colon != std::string_view::npos) property.value = line.substr(colon + 1);
  return property;
}

std::vector<IcsProperty> IcsDocument::Properties(const IcsComponent& component) const {
  std::vector<IcsProperty> properties;
  properties.reserve(component.property_lines.size());
  for (const uint32_t line : component.property_lines) properties.push_back(PropertyAt(line));
  return properties;
}

std::optional<IcsProperty> IcsDocument::Property(const IcsComponent& component, std::string_view name) const {
  for (const uint32_t line : component.property_lines) {
    const IcsProperty property = PropertyAt(line);
    if (property.Is(name)) return property;
  }
  return std::nullopt;
}

std::string UnescapedText(std::string_view value) {
  const size_t first = value.find('\\');
  if (first == std::string_view::npos) return std::string(value);
  std::string text(value.substr(0, first));
  text.reserve(value.size());
  for (size_t i = first; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      text += value[i];
      continue;
    }
    const char next = value[++i];
    text += next == 'n' || next == 'N' ? '\n' : next;
  }
  return text;
}

std::string EscapedText(std::string_view text) {
  std::string value;
  value.reserve(text.size());
  for (const char c : text) {
    if (c == '\\' || c == ';' || c == ',') {
      value += '\\';
      value += c;
    } else if (c == '\n') {
      value += "\\n";
    } else {
      value += c;
    }
  }
  return value;
}

void IcsWriter::Line(std::string_view name, std::string_view params, std::string_view value) {
  std::string line;
  line.reserve(name.size() + params.size() + value.size() + 1);
  line.append(name).append(params).append(":").append(value);
  size_t at = 0;
  size_t room = kFoldOctets;
  while (line.size() - at > room) {
    size_t cut = at + room;
    while (cut > at + 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    text_.append(line, at, cut - at).append("\r\n ");
    at = cut;
    room = kFoldOctets - 1;  // the blank that starts a folded line counts
  }
  text_.append(line, at, std::string::npos).append("\r\n");
}

void IcsWriter::Component(const IcsDocument& document, const IcsComponent& component, const std::vector<IcsLine>& extra) {
  Line("BEGIN", component.name);
  for (const IcsProperty& p : document.Properties(component)) Line(p.name, p.params, p.value);
  for (const IcsLine& line : extra) Line(line.name, line.params, line.value);
  for (const IcsComponent& child : component.children) Component(document, child);
  Line("END", component.name);
}

}  // namespace qel
