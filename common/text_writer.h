#pragma once
// Building a DOS text file: every line ended by CR LF, bytes untouched, and
// the items of comma-separated lines written so that the item read takes
// each back as it was.

#include <initializer_list>
#include <string>
#include <string_view>

namespace qel {

class TextWriter {
 public:
  // Appends the text and CR LF (PRINT #).
  void Line(std::string_view text);
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// One item as the item read takes it back: as it is when it reads back so,
// else in double quotes (a comma or a line end in it, a blank or a double
// quote in front, a blank at its end). Within quotes a double quote cannot
// be written, since the item ends there: it becomes an apostrophe.
std::string ItemText(std::string_view item);

// The items, each as ItemText writes it, separated by commas.
std::string ItemsText(std::initializer_list<std::string_view> items);

}  // namespace qel
