#pragma once
// Lines of our text files typed in a Linux editor: a line that is valid
// UTF-8 and holds a character of more than one byte ("Zahnarzt Müller") is
// read as UTF-8 and taken as its CP437 form (near forms for what CP437
// lacks); every other line is CP437 as DOS wrote it, so every DOS file
// reads as before.

#include <string>

namespace qel {

// The file's bytes with each such line as CP437, up to the Ctrl-Z that
// ends its text; line ends and everything else as they were.
std::string WithTypedLinesAsCp437(std::string bytes);

}  // namespace qel
