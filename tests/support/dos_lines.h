#pragma once
// A DOS text file's bytes from its lines: CR LF after each.

#include <string>
#include <vector>

namespace qel::test {

inline std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

}  // namespace qel::test
