// Item and line reads over arbitrary bytes, until a read fails. The first
// byte chooses which read comes when (bit k for read k mod 8: 1 = line read).

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/text_reader.h"
#include "platform/dos/dos.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t pattern = data[0];
  const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
  qel::TextReader reader(file);

  // Every successful read takes at least one byte, except the one empty item
  // owed after a final comma; more reads than that means the reader is stuck.
  const size_t max_reads = file.size() + 2;
  std::string text;
  for (size_t reads = 0;; ++reads) {
    if (reads > max_reads) __builtin_trap();
    const bool line_read = (pattern >> (reads % 8)) & 1;
    const int err = line_read ? reader.ReadLine(text) : reader.ReadItem(text);
    if (err != qel::kDosOk) {
      if (err != qel::kDosInputPastEnd || !reader.AtEnd()) __builtin_trap();
      break;
    }
    if (text.size() > file.size() || text.find('\x1A') != std::string::npos) __builtin_trap();
    if (line_read && text.find_first_of("\r\n") != std::string::npos) __builtin_trap();
  }
  return 0;
}
