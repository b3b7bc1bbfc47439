// The bell sink: the terminal's BEL stands in for every audible tone. Tones
// come closer together than bells can be told apart, so an alarm rings a
// few bells instead of a burst of ten.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sound/private/sound_sinks.h"

namespace qel {
namespace {

class BellSink final : public SoundSink {
 public:
  BellSink(int fd, MonotonicMicros now_micros) : fd_(fd), now_micros_(std::move(now_micros)) {}
  ~BellSink() override {
    if (fd_ >= 0) close(fd_);
  }
  BellSink(const BellSink&) = delete;
  BellSink& operator=(const BellSink&) = delete;

  void Tone(double freq_hz, double seconds) override {
    if (fd_ < 0 || IsRest(freq_hz) || ToneSeconds(seconds) == 0.0) return;
    const int64_t now = now_micros_();
    if (rang_ && now - last_bell_micros_ < kBellSpacingMicros) return;
    const char bell = '\a';
    ssize_t n;
    do {
      n = write(fd_, &bell, 1);
    } while (n < 0 && errno == EINTR);
    // A terminal that takes no more output now misses this bell only.
    if (n != 1) return;
    rang_ = true;
    last_bell_micros_ = now;
  }

 private:
  int fd_;
  MonotonicMicros now_micros_;
  bool rang_ = false;
  int64_t last_bell_micros_ = 0;  // valid when rang_
};

}  // namespace

std::unique_ptr<SoundSink> MakeBellSink(int fd, MonotonicMicros now_micros) {
  return std::make_unique<BellSink>(fd, std::move(now_micros));
}

std::unique_ptr<SoundSink> OpenTerminalBell() {
  // Non-blocking, so a terminal that is stopped cannot hold the program up.
  const int fd = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  return MakeBellSink(fd, SteadyMicros);
}

}  // namespace qel
