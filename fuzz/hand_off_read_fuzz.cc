// QELPASS.DAT of any bytes read by both its readers, the menu shell's (four
// items) and the launcher's (seven), then written by the shell from what
// they read: both read the written file without error and get the same
// items back, so the shell's next write is its first byte for byte.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "launcher/launcher.h"
#include "menu/hand_off.h"
#include "platform/dos/dos.h"

namespace {

std::string Written(const qel::HandOffState& state, const std::array<std::string, 7>& items) {
  return qel::HandOffFileBytes(state, {items[4], items[5], items[6]});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  qel::HandOffState state;
  qel::ReadHandOffBytes(file, state);
  std::array<std::string, 7> items;
  qel::ReadHandOffItemBytes(file, items);
  const std::string written = Written(state, items);

  qel::HandOffState back;
  if (qel::ReadHandOffBytes(written, back) != qel::kDosOk) __builtin_trap();
  std::array<std::string, 7> back_items;
  if (qel::ReadHandOffItemBytes(written, back_items) != qel::kDosOk) __builtin_trap();
  if (back.MenuPath != back_items[0] || back.PathPart != back_items[1] ||
      back.SelectFileName != back_items[2] || back.DisplayFileName != back_items[3]) {
    __builtin_trap();
  }
  if (Written(back, back_items) != written) __builtin_trap();
  return 0;
}
