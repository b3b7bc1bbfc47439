#pragma once
// Letter case as the programs' run-time folded it: only a-z and A-Z change;
// the CP437 letters above 127 stay as they are.

#include <string>
#include <string_view>

namespace qel {

inline std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace qel
