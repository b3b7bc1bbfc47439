#pragma once
// A line typed at the cursor (LINE INPUT): printable keys are echoed in the
// output colour, Backspace takes the last one back, Esc clears the line,
// Enter ends it.

#include <string>

#include "platform/machine/pc.h"

namespace qel {

// Pre: the cursor is where the line starts. At most max_length characters
// are taken; further keys are ignored.
std::string ReadTypedLine(Pc& pc, int max_length);

}  // namespace qel
