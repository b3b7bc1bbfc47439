#pragma once
// `qelmenu --new [DIR]`: a menu of the user's own, started from the files
// that come with the installation (share/qel beside the programs' bin/).

#include <string>

#include "platform/dos/dos.h"

namespace qel {

// The starter menu and the sub-menu templates.
inline constexpr const char* kMenuFiles[] = {"QELMENU.SEL", "QELMENU.DAT", "QELMENU_.SEL", "QELMENU_.DAT"};
// Written beside them when missing: the user guide, the command help, the
// starter schedule and the sample scanner card file.
inline constexpr const char* kCompanionFiles[] = {"QELMENU.DOC", "QELBASE.HLP", "QELCLDR.SKD", "QELMENU.SCN"};

// The installed files: share/qel beside the bin/ directory of the running
// program (the build tree has its copy there too).
std::string InstalledDataDirectory();

// Writes the menu files from data_dir into host_dir (made when missing),
// each select file's path definition naming host_dir as the drives of `dos`
// see it, and the companion files that are not there yet. Nothing is
// written when a menu file is there already. Returns "" or the one line
// saying why nothing was written.
std::string WriteNewMenu(const Dos& dos, const std::string& data_dir, const std::string& host_dir);

}  // namespace qel
