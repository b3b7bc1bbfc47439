#pragma once
// QELPASS.DAT, the hand-off file between the menu shell and the launcher:
// where the menu system is and which menu was on screen, and the chosen
// entry's three commands.

#include <array>
#include <string>

#include "platform/dos/dos.h"

namespace qel {

inline constexpr char kHandOffFile[] = "QELPASS.DAT";
inline constexpr size_t kHandOffLines = 3;

// What the menu shell learns back from the file at its next start.
struct HandOffState {
  std::string MenuPath;
  std::string PathPart;
  std::string SelectFileName;
  std::string DisplayFileName;
};

// The file's three lines, CR LF, each item as ItemText writes it.
std::string HandOffFileBytes(const HandOffState& state, const std::array<std::string, 3>& commands);

// How a hand-off ended in the menu shell; the real one never returns kStarted.
enum class HandOffResult {
  kStarted,             // the launcher took over
  kNotWritten,          // QELPASS.DAT could not be written: the launcher would run nothing
  kLauncherNotStarted,  // QELBASE is not there or does not start
};

// Writes menu path + "\QELPASS.DAT" and starts QELBASE from the menu
// directory in place of the menu shell, the screen left for the launcher
// to clear (a command interpreter that cannot run its CLS is named by the
// launcher). Returns only when the launcher was not started.
HandOffResult HandOff(Dos& dos, const HandOffState& state, const std::array<std::string, 3>& commands);

// Items 1-4 of QELPASS.DAT in the current directory. A missing file leaves
// the four values as they were and returns its error; values read before a
// read failed are kept.
int ReadHandOff(Dos& dos, HandOffState& state);

// What the start-up makes of a hand-off file it read.
enum class HandOffUse {
  kNamedMenu,  // the menu directory holds the menu's files
  kMainMenu,   // the named menu's select or display file is gone, the main menu's select file is there
  kIgnored,    // no such menu directory, or it holds neither the named select file nor QELMENU.SEL
};

// Looks for the files the state names below its menu path; `missing` is the
// name of the file that is gone, for kMainMenu.
HandOffUse CheckHandOff(const Dos& dos, const HandOffState& state, std::string& missing);

// The same from the file's bytes.
int ReadHandOffBytes(std::string bytes, HandOffState& state);

// Removes menu path + "\QELPASS.DAT"; a missing file is no error.
int DeleteHandOff(Dos& dos, const std::string& menu_path);

}  // namespace qel
