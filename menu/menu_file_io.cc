#include "menu/menu_file_io.h"

namespace qel {

int WriteMenuFile(Dos& dos, Shell& shell, std::string_view dos_path, std::string_view name,
                  std::string_view bytes) {
  const int err = dos.WriteWhole(dos_path, bytes);
  if (err != kDosOk) {
    shell.ErrorCode = static_cast<int16_t>(err);
    if (!shell.PendingMessage.empty()) shell.PendingMessage += ' ';
    shell.PendingMessage += "< " + std::string(name) + " could not be saved! >";
  }
  return err;
}

int ReadMenuFile(Dos& dos, Shell& shell, std::string_view dos_path, std::string& bytes) {
  const int err = dos.ReadWhole(dos_path, bytes);
  shell.ErrorCode = static_cast<int16_t>(err);
  return err;
}

}  // namespace qel
