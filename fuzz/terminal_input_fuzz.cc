// Feeds arbitrary terminal input to the key decoder in reads of varying
// size, with the Esc wait passing now and then: it must never crash, hang
// or hold more than it may.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/terminal/terminal_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qel::TerminalInputDecoder decoder;
  qel::InputEvent event;
  size_t at = 0;
  while (at < size) {
    // The first byte of each chunk chooses its length and whether the Esc
    // wait passes after it.
    const uint8_t control = data[at++];
    const size_t length = std::min<size_t>(size - at, (control & 0x3F) + 1);
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + at), length));
    at += length;
    size_t events = 0;
    while (decoder.Next(event)) {
      if (++events > 4 * size + 16) __builtin_trap();  // more events than bytes: a loop
    }
    if (control & 0x80) decoder.Timeout();
    while (decoder.Next(event)) {
    }
  }
  decoder.Timeout();
  while (decoder.Next(event)) {
  }
  // Once the Esc wait has passed, nothing may still be held.
  if (decoder.Pending()) __builtin_trap();
  return 0;
}
