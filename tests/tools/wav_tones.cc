// wav_tones [--ticks] FILE: prints the tones of a WAV file written by the WAV
// sound sink, one a line as "<freq_hz> <seconds>" (a rest as "0 <seconds>"),
// or with --ticks the lengths in BIOS ticks, so that a test can check what a
// program played.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/devices/clock.h"
#include "tests/tools/wav_analysis.h"

int main(int argc, char** argv) {
  const bool ticks = argc == 3 && std::strcmp(argv[1], "--ticks") == 0;
  if (argc != 2 && !ticks) {
    std::fprintf(stderr, "usage: wav_tones [--ticks] FILE\n");
    return 2;
  }
  const char* path = argv[argc - 1];
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int sample_rate_hz = 0;
  std::vector<int16_t> samples;
  if (!in.good() && !in.eof()) {
    std::fprintf(stderr, "wav_tones: cannot read %s\n", path);
    return 1;
  }
  if (!qel::ReadWavSamples(bytes, sample_rate_hz, samples)) {
    std::fprintf(stderr, "wav_tones: %s is not a 16-bit mono PCM WAV file\n", path);
    return 1;
  }
  for (const qel::ToneSegment& tone : qel::FindTones(samples, sample_rate_hz)) {
    if (ticks) {
      std::printf("%.0f %.2f\n", tone.freq_hz, tone.seconds * qel::kTicksPerSecond);
    } else {
      std::printf("%.0f %.4f\n", tone.freq_hz, tone.seconds);
    }
  }
  return 0;
}
