#pragma once
// Bytes shown readably in failure output: CR, LF and bytes outside
// printable ASCII escaped, or every byte in hex.

#include <cstdio>
#include <string>
#include <string_view>

namespace qel::testing_support {

// `after_lf` follows each "\n" shown, so a whole file can be read line by line.
inline std::string Escaped(std::string_view bytes, std::string_view after_lf = "") {
  std::string out;
  for (const unsigned char c : bytes) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
      out += after_lf;
    } else if (c < 0x20 || c >= 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// A file's bytes escaped, a line of output for each of its lines.
inline std::string EscapedLines(std::string_view bytes) { return Escaped(bytes, "\n"); }

// Input bytes in hex, as a probe of the terminal would log them.
inline std::string Hex(std::string_view bytes) {
  std::string out;
  char byte[4];
  for (const char c : bytes) {
    std::snprintf(byte, sizeof byte, "%02X ", static_cast<unsigned char>(c));
    out += byte;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

}  // namespace qel::testing_support
