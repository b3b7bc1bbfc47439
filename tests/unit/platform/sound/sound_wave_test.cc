/*
 * Checks the samples ToneWave makes: silence for rests, the square wave's alternating half
 * periods, its sign at the start and its length. AllSamples drains a wave by calling Fill until it
 * returns 0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/sound/private/sound_wave.h"

namespace qel {
namespace {

std::vector<int16_t> AllSamples(ToneWave wave) {
  std::vector<int16_t> samples;
  int16_t block[100];
  while (const size_t n = wave.Fill(block)) samples.insert(samples.end(), block, block + n);
  return samples;
}

TEST(ToneWave, ARestIsSilenceOfItsLength) {
  const std::vector<int16_t> samples = AllSamples(ToneWave(32000.0, 0.5, 1000, kSquareAmplitude));
  ASSERT_EQ(samples.size(), 500u);
  for (int16_t s : samples) ASSERT_EQ(s, 0);
}

TEST(ToneWave, ATonesHalfPeriodsAlternateInSign) {
  // 125 Hz at 1000 samples a second: four samples up, four down.
  const std::vector<int16_t> samples = AllSamples(ToneWave(125.0, 0.018, 1000, 0));
  // 18 samples: four half periods of 4, then the first 2 of a fifth.
  const int16_t up = kSquareAmplitude;
  const int16_t down = -kSquareAmplitude;
  EXPECT_EQ(samples, (std::vector<int16_t>{up, up, up, up, down, down, down, down, up, up, up, up,
                                           down, down, down, down, up, up}));
}

TEST(ToneWave, StartsAcrossZeroFromTheSampleBefore) {
  // The last argument is the sample played before; the wave starts with the opposite sign.
  EXPECT_EQ(AllSamples(ToneWave(125.0, 0.001, 1000, kSquareAmplitude)).front(), -kSquareAmplitude);
  EXPECT_EQ(AllSamples(ToneWave(125.0, 0.001, 1000, -kSquareAmplitude)).front(), kSquareAmplitude);
}

TEST(ToneWave, LengthsRoundToWholeSamples) {
  // 0.1 / 18.2 s at 44100 samples a second is 242.3 samples, rounded to 242.
  EXPECT_EQ(ToneWave(2700.0, 0.1 / 18.2, 44100, 0).samples_left(), 242);
  EXPECT_EQ(ToneWave(2700.0, -1.0, 44100, 0).samples_left(), 0);
}

}  // namespace
}  // namespace qel
