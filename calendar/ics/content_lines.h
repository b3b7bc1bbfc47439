#pragma once
// iCalendar text as content lines (RFC 5545, 3.1): unfolded, each a name,
// its parameters and a value, nested in BEGIN/END components. Our own
// reader, so that a file of 160,000 to-dos is read in a few tens of
// milliseconds (libical's parser takes over a second) and a file of any
// bytes costs memory in proportion to its size; libical is kept for what
// only it knows: rules, durations, time zones. And the writer of lines,
// folded at 75 octets.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// Names of components, properties and parameters are the same in any
// letter case.
bool SameIcsName(std::string_view a, std::string_view b);

// One content line: NAME;PARAM=VALUE;...:VALUE, the views into the
// document's text.
struct IcsProperty {
  std::string_view name;    // as written; compare with Is()
  std::string_view params;  // ";PARAM=..." as written, "" when none
  std::string_view value;   // as written: TEXT escapes still in

  bool Is(std::string_view other_name) const;
  // The first parameter of that name, its quotes taken off; nothing when
  // there is none.
  std::optional<std::string_view> Param(std::string_view param_name) const;
};

struct IcsComponent {
  std::string_view name;  // "VEVENT", as written; compare with Is()
  std::string_view text;  // from its BEGIN line to its END line, both in, unfolded
  std::vector<uint32_t> property_lines;  // where each of its own properties starts in the document
  std::vector<IcsComponent> children;

  bool Is(std::string_view other_name) const;
};

class IcsDocument {
 public:
  // Reads every top-level component (several VCALENDARs, or VEVENTs with no
  // calendar around them). Lines outside any component, without a colon,
  // or ending a component that is not open are counted, not kept; a
  // component still open at the end is closed there.
  explicit IcsDocument(std::string_view text);
  IcsDocument(const IcsDocument&) = delete;
  IcsDocument& operator=(const IcsDocument&) = delete;

  const std::vector<IcsComponent>& components() const { return components_; }
  int lines_not_understood() const { return lines_not_understood_; }

  IcsProperty PropertyAt(uint32_t line) const;
  // The component's own properties in order.
  std::vector<IcsProperty> Properties(const IcsComponent& component) const;
  // Its first property of that name.
  std::optional<IcsProperty> Property(const IcsComponent& component, std::string_view name) const;

 private:
  std::string unfolded_;  // the text with folds taken out, every line ended by LF
  std::vector<IcsComponent> components_;
  int lines_not_understood_ = 0;
};

// A TEXT value as it reads: \\ \; \, and \n (or \N) taken back.
std::string UnescapedText(std::string_view value);
// A value as TEXT: backslash, semicolon, comma and line break escaped.
std::string EscapedText(std::string_view text);

// A content line to write: params with their leading ";".
struct IcsLine {
  std::string name;
  std::string params;
  std::string value;
};

// Lines of iCalendar text, each ended by CR LF and folded so that no line
// is longer than 75 octets, never inside a UTF-8 sequence.
class IcsWriter {
 public:
  void Line(std::string_view name, std::string_view value) { Line(name, "", value); }
  // params with their leading ";".
  void Line(std::string_view name, std::string_view params, std::string_view value);
  // Lines already complete and folded (as libical writes them).
  void Raw(std::string_view lines) { text_ += lines; }
  // A component of a document as read, `extra` lines after its own
  // properties and before its components.
  void Component(const IcsDocument& document, const IcsComponent& component, const std::vector<IcsLine>& extra = {});
  const std::string& text() const { return text_; }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

}  // namespace qel
