#pragma once
// What the speaker tests play and how they compare it with what a sink made;
// the files sinks write go in a temporary directory.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/devices/clock.h"
#include "platform/sound/speaker.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/wav_analysis.h"

namespace qel {

using testing_support::ReadHostFile;
using testing_support::TempDir;

// Found by gtest through the type's namespace.
inline std::ostream& operator<<(std::ostream& out, const ToneSegment& t) {
  return out << t.freq_hz << " Hz for " << t.seconds * kTicksPerSecond << " ticks";
}

struct PlayedTone {
  double freq_hz;
  double ticks;
};

// The launcher's alarm.
inline const std::vector<PlayedTone> kAlarm = {
    {2700, 0.1}, {32000, 0.3}, {2000, 1.2}, {32000, 0.7}, {2500, 1.2}, {32000, 0.7},
    {2000, 1.2}, {32000, 0.7}, {2500, 1.2}, {32000, 0.7},
};

// Each tone found as played: frequency within 1%, length within a hundredth
// of a tick; a rest as frequency 0.
inline void ExpectTones(const std::vector<ToneSegment>& found, const std::vector<PlayedTone>& played) {
  ASSERT_EQ(found.size(), played.size());
  for (size_t i = 0; i < played.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "tone " << i << ": " << found[i]);
    if (IsRest(played[i].freq_hz)) {
      EXPECT_EQ(found[i].freq_hz, 0.0);
    } else {
      EXPECT_NEAR(found[i].freq_hz, played[i].freq_hz, played[i].freq_hz * 0.01);
    }
    EXPECT_NEAR(found[i].seconds * kTicksPerSecond, played[i].ticks, 0.01);
  }
}

// Plays the tones through a speaker on a virtual clock.
inline void PlayAll(SoundSink& sink, const std::vector<PlayedTone>& tones) {
  VirtualClock clock({2024, 1, 1, 0});
  Speaker speaker(sink, clock);
  for (const PlayedTone& t : tones) speaker.Play(t.freq_hz, t.ticks);
}

}  // namespace qel
