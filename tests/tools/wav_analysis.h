#pragma once
// Finds the tones in the samples of a WAV file the WAV sound sink wrote: a
// run of zero samples is a rest; a run of square wave is split into tones
// where the length of its half periods changes, and each tone's frequency
// comes from its zero crossings. Adjacent tones are told apart when their
// half periods differ by more than one sample (about 10% at 2.5 kHz);
// adjacent rests make one rest.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound/private/wav_format.h"

namespace qel {

struct ToneSegment {
  double freq_hz = 0.0;  // 0 for a rest
  double seconds = 0.0;
};

// The samples of a 16-bit mono PCM WAV file's bytes; false if it is none.
// A data chunk cut short gives the samples there are.
inline bool ReadWavSamples(std::string_view bytes, int& sample_rate_hz, std::vector<int16_t>& samples) {
  WavLayout layout;
  if (!ParseWavHeader(bytes, layout)) return false;
  const int64_t available = static_cast<int64_t>(bytes.size()) - layout.data_offset;
  const int64_t data_bytes = std::min(layout.data_bytes, available);
  samples.resize(static_cast<size_t>(data_bytes / 2));
  for (size_t i = 0; i < samples.size(); ++i) {
    const auto lo = static_cast<unsigned char>(bytes[layout.data_offset + 2 * i]);
    const auto hi = static_cast<unsigned char>(bytes[layout.data_offset + 2 * i + 1]);
    samples[i] = static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
  }
  sample_rate_hz = layout.sample_rate_hz;
  return true;
}

namespace wav_analysis_detail {

// Splits the half periods (runs of one sign, in samples) of one stretch of
// sound into tones. A tone starts on a whole half period, its half periods
// stay within a sample of their mean, and its last may be cut short.
inline void SplitTones(const std::vector<int64_t>& runs, int sample_rate_hz, std::vector<ToneSegment>& out) {
  const auto similar = [](double a, double b) { return std::fabs(a - b) <= 1.0; };
  size_t i = 0;
  while (i < runs.size()) {
    int64_t total = runs[i];
    size_t count = 1;
    size_t j = i + 1;
    for (; j < runs.size(); ++j) {
      const double mean = static_cast<double>(total) / static_cast<double>(count);
      if (similar(static_cast<double>(runs[j]), mean)) {
        total += runs[j];
        ++count;
        continue;
      }
      // A shorter run that does not begin a tone of its own ends this one.
      const bool begins_tone = j + 1 < runs.size() &&
                               similar(static_cast<double>(runs[j + 1]), static_cast<double>(runs[j]));
      if (runs[j] < mean && !begins_tone) {
        total += runs[j];
        ++count;
        ++j;
      }
      break;
    }
    // The last half period may be cut short: leave it out of the pitch.
    const int64_t whole = count > 1 ? total - runs[j - 1] : total;
    const size_t whole_count = count > 1 ? count - 1 : 1;
    const double half_period = static_cast<double>(whole) / static_cast<double>(whole_count);
    out.push_back({sample_rate_hz / (2.0 * half_period), static_cast<double>(total) / sample_rate_hz});
    i = j;
  }
}

}  // namespace wav_analysis_detail

inline std::vector<ToneSegment> FindTones(const std::vector<int16_t>& samples, int sample_rate_hz) {
  std::vector<ToneSegment> tones;
  size_t i = 0;
  while (i < samples.size()) {
    size_t j = i;
    if (samples[i] == 0) {
      while (j < samples.size() && samples[j] == 0) ++j;
      tones.push_back({0.0, static_cast<double>(j - i) / sample_rate_hz});
    } else {
      std::vector<int64_t> runs;
      while (j < samples.size() && samples[j] != 0) {
        const bool positive = samples[j] > 0;
        const size_t start = j;
        while (j < samples.size() && samples[j] != 0 && (samples[j] > 0) == positive) ++j;
        runs.push_back(static_cast<int64_t>(j - start));
      }
      wav_analysis_detail::SplitTones(runs, sample_rate_hz, tones);
    }
    i = j;
  }
  return tones;
}

}  // namespace qel
