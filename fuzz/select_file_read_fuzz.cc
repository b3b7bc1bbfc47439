// A select file of any bytes read as LoadMenu reads it, saved, read again
// and saved again: the saved file reads back without error, every item and
// line it holds is within the reader's limits, and the second save is the
// first byte for byte.

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/text_reader.h"
#include "menu/select_file.h"
#include "menu/shell_state.h"
#include "platform/dos/dos.h"

namespace {

void CheckLimits(const qel::Shell& shell) {
  for (const qel::MenuEntry& entry : shell.entries) {
    if (entry.label.size() > qel::kLineLimit) __builtin_trap();
    for (const std::string& command : entry.commands) {
      if (command.size() > qel::kLineLimit) __builtin_trap();
    }
  }
  for (const std::string& slot : shell.SelectTable) {
    if (slot.size() > qel::kRecordLimit) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qel::Shell shell;
  qel::ReadSelectBytes(std::string(reinterpret_cast<const char*>(data), size), shell);
  CheckLimits(shell);
  shell.PathPart = "MENU";
  const std::string saved = qel::SelectFileBytes(shell);

  qel::Shell again = shell;
  if (qel::ReadSelectBytes(saved, again) != qel::kDosOk) __builtin_trap();
  if (again.SelectFileUnclean) __builtin_trap();
  if (qel::SelectFileBytes(again) != saved) __builtin_trap();
  return 0;
}
