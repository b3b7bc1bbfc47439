#pragma once
// Reading and writing a menu file whole, with the error trapped into the
// shell's error code. Dos::WriteWhole fills a temporary file and replaces the
// old one only when it is complete, so a full or write-protected disk leaves
// the old file as it was.

#include <string>
#include <string_view>

#include "menu/shell_state.h"
#include "platform/dos.h"

namespace qel {

// Stores a failure as the error code and reports it in PendingMessage as
// "< NAME could not be saved! >"; returns the error.
int WriteMenuFile(Dos& dos, Shell& shell, std::string_view dos_path, std::string_view name,
                  std::string_view bytes);

// Reads a file whole; the error code becomes the result, 0 when it was read.
int ReadMenuFile(Dos& dos, Shell& shell, std::string_view dos_path, std::string& bytes);

}  // namespace qel
