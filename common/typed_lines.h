#pragma once
// Lines of our text files typed in a Linux editor: a line that is valid
// UTF-8 and holds a character of more than one byte ("Zahnarzt Müller") is
// read as UTF-8 and taken as its CP437 form (near forms for what CP437
// lacks); every other line is CP437 as DOS wrote it, so every DOS file
// reads as before.

#include <string>

namespace qel {

// The file's bytes with each such line as CP437, up to the Ctrl-Z that
// ends its text; line ends and everything else as they were. A reader that
// keeps only a line's first `kept` characters gives `kept`: a line is then
// judged by what it keeps, its first `kept` characters read as UTF-8 or its
// first `kept` bytes as CP437, so that a save of what was kept reads back
// the same (a stray byte past the cut no longer makes a line CP437 at one
// load and UTF-8 at the next). A line whose CP437 form would be UTF-8 text
// again stays CP437 for the same reason.
std::string WithTypedLinesAsCp437(std::string bytes, size_t kept = std::string::npos);

}  // namespace qel
