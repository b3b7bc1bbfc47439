#pragma once
// A sound sink that keeps every tone it is given, in order.

#include <vector>

#include "platform/sound/speaker.h"

namespace qel::testing_support {

struct RecordingSink final : SoundSink {
  struct Recorded {
    double freq_hz;
    double seconds;
  };
  std::vector<Recorded> tones;
  void Tone(double freq_hz, double seconds) override { tones.push_back({freq_hz, seconds}); }
};

}  // namespace qel::testing_support
