// A display file of any bytes read as LoadMenu reads it and, when it loads,
// saved, read again and saved again: every line held is within the
// reader's limit, the saved file loads cleanly with the same display lines,
// and the second save is the first byte for byte.

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/text_reader.h"
#include "menu/display_file.h"
#include "menu/shell_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qel::Shell shell;
  shell.MenuPath = "C:\\MENU";
  shell.DisplayFileName = "QELMENU.DAT";
  if (qel::ReadDisplayBytes(std::string(reinterpret_cast<const char*>(data), size), shell) !=
      qel::DisplayRead::kLoaded) {
    return 0;
  }
  if (shell.DisplayCount < 0 || shell.DisplayCount > qel::kDisplayRows) __builtin_trap();
  for (const std::string& line : shell.DisplayLines) {
    if (line.size() > qel::kLineLimit) __builtin_trap();
  }
  const std::string saved = qel::DisplayFileBytes(shell);

  qel::Shell again = shell;
  if (qel::ReadDisplayBytes(saved, again) != qel::DisplayRead::kLoaded) __builtin_trap();
  if (again.DisplayFileUnclean || again.DisplayCount != shell.DisplayCount) __builtin_trap();
  for (int slot = 1; slot <= shell.DisplayCount; ++slot) {
    if (again.DisplayLines[slot] != shell.DisplayLines[slot]) __builtin_trap();
  }
  if (qel::DisplayFileBytes(again) != saved) __builtin_trap();
  return 0;
}
