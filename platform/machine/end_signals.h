#pragma once
// The signals that end a program without a screen (SIGTERM, SIGINT,
// SIGHUP) held while it lives, so that they end its wait and the program
// ends cleanly at a point of its own choosing.

#include <cstdint>

#include <signal.h>

namespace qel {

class EndSignals {
 public:
  EndSignals();   // holds them back
  ~EndSignals();  // as they were
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // Waits up to `micros` for one of them; true when one came (it is taken).
  bool WaitUpTo(int64_t micros);

 private:
  sigset_t held_;
  sigset_t before_;
};

}  // namespace qel
