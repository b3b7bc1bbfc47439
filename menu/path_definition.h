#pragma once
// The path definition: the menu directory as the select file's first line
// names it (MenuPath, and PathPart as the user entered it). LoadMenu checks
// it after reading the select file; when it is incomplete the menu screen
// flashes kPathIncompleteMessage (row 18) and runs PathPrompt (row 20,
// column 5) with drive = MenuPath and path = PathPart, and these operations
// do the rest.

#include <string_view>

#include "menu/shell_state.h"
#include "platform/dos/dos.h"

namespace qel {

inline constexpr char kPathIncompleteMessage[] = "< QELMENU path definition incomplete! >";

// MenuPath empty, PathPart empty, or MenuPath ending with "\".
bool PathDefinitionIncomplete(const Shell& shell);

// Makes the drive of MenuPath current and MenuPath the current directory.
int EnterMenuDirectory(Dos& dos, const Shell& shell);

enum class PathCheck {
  kCheckAgain,  // the directory could not be made current; PathPart is empty
  kGoOn,        // the select file holds the new definition; LoadMenu goes on
  kRestart,     // no select file had been read: back to the restart point
};

// After PathPrompt: MenuPath = drive + "\" + PathPart, made current; then,
// when the select file had been read (slot 1 not empty), SaveSelectFile
// stores the new definition (a failed save is reported and LoadMenu still
// goes on).
// Pre: PathPrompt did not return "X" and left the edited path in PathPart.
PathCheck AdoptPathDefinition(Dos& dos, Shell& shell, std::string_view drive);

}  // namespace qel
