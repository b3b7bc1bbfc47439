#pragma once
// Moments on the virtual clock the tests drive, which counts microseconds.

#include <cstdint>

namespace qel::test {

inline constexpr int64_t kSecond = 1'000'000;

}  // namespace qel::test
