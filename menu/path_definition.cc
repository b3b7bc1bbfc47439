#include "menu/path_definition.h"

#include <string>

#include "menu/select_file.h"

namespace qel {

bool PathDefinitionIncomplete(const Shell& shell) {
  return shell.MenuPath.empty() || shell.PathPart.empty() || shell.MenuPath.ends_with('\\');
}

int EnterMenuDirectory(Dos& dos, const Shell& shell) {
  if (shell.MenuPath.empty()) return kDosPathNotFound;
  if (const int err = dos.SetCurrentDrive(shell.MenuPath[0]); err != kDosOk) return err;
  return dos.ChangeDirectory(shell.MenuPath);
}

PathCheck AdoptPathDefinition(Dos& dos, Shell& shell, std::string_view drive) {
  shell.MenuPath = std::string(drive) + "\\" + shell.PathPart;
  if (const int err = EnterMenuDirectory(dos, shell); err != kDosOk) {
    shell.ErrorCode = static_cast<int16_t>(err);
    shell.PathPart.clear();
    return PathCheck::kCheckAgain;
  }
  if (shell.SelectTable[kBannerSlot].empty()) return PathCheck::kRestart;
  // The select file goes into the menu directory now current, over the one
  // found there as it is now, not the one read elsewhere.
  dos.Identify(shell.SelectFileName, shell.SelectFileRead);
  SaveSelectFile(dos, shell);
  return PathCheck::kGoOn;
}

}  // namespace qel
