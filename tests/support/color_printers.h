#pragma once
// How the colour tests show a colour entry when a case fails.

#include <ostream>

#include "screenlib/color/color_tables.h"

namespace qel {

inline void PrintTo(const ColorEntry& entry, std::ostream* out) { *out << entry.text << "/" << entry.background; }

}  // namespace qel
