#pragma once
// What the speaker tests play, how they compare it with what a sink made,
// and a temporary directory for the files sinks write.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/speaker.h"
#include "tests/tools/wav_analysis.h"

namespace qel {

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

// A fresh directory, removed with all in it at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qel_sound_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace qel
