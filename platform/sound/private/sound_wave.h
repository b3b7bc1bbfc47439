#pragma once
// The samples of a tone as the PC speaker makes it: a square wave at the
// tone's frequency, or silence for a rest.

#include <cstddef>
#include <cstdint>
#include <span>

namespace qel {

inline constexpr int kSoundSampleRateHz = 44100;
inline constexpr int16_t kSquareAmplitude = 8000;

class ToneWave {
 public:
  // Pre: sample_rate_hz > 0. The wave starts on the other side of zero from
  // previous_sample, so where one tone meets the next the wave crosses zero
  // and the two can be told apart by their zero crossings.
  ToneWave(double freq_hz, double seconds, int sample_rate_hz, int16_t previous_sample);
  // Fills the front of `out` with the next samples; returns how many, 0 at
  // the end of the tone.
  size_t Fill(std::span<int16_t> out);
  int64_t samples_left() const { return samples_left_; }

 private:
  double step_ = 0.0;   // periods per sample; 0 for a rest
  double phase_ = 0.0;  // within the period [0, 1): the first half is positive
  int64_t samples_left_ = 0;
};

}  // namespace qel
