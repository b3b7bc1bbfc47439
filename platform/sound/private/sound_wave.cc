#include "platform/sound/private/sound_wave.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/whole_numbers.h"
#include "platform/sound/speaker.h"

namespace qel {

ToneWave::ToneWave(double freq_hz, double seconds, int sample_rate_hz, int16_t previous_sample)
    : samples_left_(RoundToInteger(ToneSeconds(seconds) * sample_rate_hz)) {
  if (IsRest(freq_hz)) return;
  step_ = freq_hz / sample_rate_hz;
  phase_ = previous_sample > 0 ? 0.5 : 0.0;
}

size_t ToneWave::Fill(std::span<int16_t> out) {
  const size_t count = static_cast<size_t>(std::min<int64_t>(samples_left_, static_cast<int64_t>(out.size())));
  for (size_t i = 0; i < count; ++i) {
    if (step_ == 0.0) {
      out[i] = 0;
      continue;
    }
    out[i] = phase_ < 0.5 ? kSquareAmplitude : static_cast<int16_t>(-kSquareAmplitude);
    phase_ += step_;
    phase_ -= FloorOf(phase_);
  }
  samples_left_ -= static_cast<int64_t>(count);
  return count;
}

}  // namespace qel
