#pragma once
// DosHelp: the full-screen reference of DOS commands from QELBASE.HLP in the
// menu directory, reached with F2 while a menu command is edited. Its table
// is kept for the whole run, so a complete load is read once.

#include <optional>
#include <string>
#include <vector>

#include "common/text_reader.h"

namespace qel {

struct MenuRun;

inline constexpr int kHelpLineLimit = 2000;  // positions 1-2000

struct DosHelpTable {
  bool exists = false;              // the table has been made in this run
  std::vector<std::string> lines;   // positions 1 onwards at index 0 onwards
  bool loading_incomplete = false;  // the file has not been read to its end
  std::optional<TextReader> file;   // the help file while it is open
};

// The first line of the chosen command's page, or empty when the user left
// with Esc from the index or the file was missing or corrupt. The whole
// screen comes back as it was.
std::string DosHelp(MenuRun& run);

}  // namespace qel
