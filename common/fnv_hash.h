#pragma once
// FNV-1a, 64 bits: a hash of bytes that is the same in every build and on
// every machine, for names and checks kept in files.

#include <cstdint>
#include <string_view>

namespace qel {

inline uint64_t Fnv1a64(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ULL;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

}  // namespace qel
