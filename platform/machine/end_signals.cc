#include "platform/machine/end_signals.h"

#include <cerrno>
#include <ctime>
#include <initializer_list>

namespace qel {

EndSignals::EndSignals() {
  sigemptyset(&held_);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&held_, signal);
  sigprocmask(SIG_BLOCK, &held_, &before_);
}

EndSignals::~EndSignals() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

bool EndSignals::WaitUpTo(int64_t micros) {
  if (micros < 0) micros = 0;
  const timespec wait = {static_cast<time_t>(micros / 1'000'000), static_cast<long>(micros % 1'000'000) * 1000};
  int taken;
  do {
    taken = sigtimedwait(&held_, nullptr, &wait);
  } while (taken < 0 && errno == EINTR);
  return taken > 0;
}

}  // namespace qel
