#pragma once
// Building a DOS text file: every line ended by CR LF, bytes untouched.
// Nothing is ever quoted, so an item written here may hold no comma.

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

}  // namespace qel
