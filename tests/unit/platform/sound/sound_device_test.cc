/*
 * Plays the alarm through the real ALSA library into a file and checks the tones found in the
 * samples. A temporary ALSA configuration redirects the default device, so no sound card is
 * needed. The configuration must be in place before the device is opened, and the sink must be
 * gone before the file is read.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sound/private/sound_sinks.h"
#include "platform/sound/private/sound_wave.h"
#include "tests/tools/wav_analysis.h"
#include "tests/unit/platform/sound/sound_test_support.h"

namespace qel {
namespace {

TEST(SoundDevice, AMissingLibraryIsReported) {
  EXPECT_EQ(OpenSoundDevice("libqel-no-such-sound-library.so.9"), nullptr);
}

// ALSA's own file plugin stands in for the sound card: the default device
// writes what it is given to a file.
class AlsaFileDevice {
 public:
  explicit AlsaFileDevice(const std::filesystem::path& dir) : raw_(dir / "device.raw") {
    const std::filesystem::path config = dir / "asound.conf";
    // The unnamed stream is closed at the end of the statement, so the configuration is complete
    // on disk before ALSA can read it.
    std::ofstream(config) << "pcm.!default { type file slave.pcm \"null\" file \"" << raw_.string()
                          << "\" format \"raw\" }\npcm.null { type null }\n";
    const char* old = getenv("ALSA_CONFIG_PATH");
    // The value is copied because the setenv below may invalidate the pointer. had_old_ keeps a
    // variable that was empty apart from one that was unset.
    if (old != nullptr) old_ = old;
    had_old_ = old != nullptr;
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
  }
  ~AlsaFileDevice() {
    if (had_old_) {
      setenv("ALSA_CONFIG_PATH", old_.c_str(), 1);
    } else {
      unsetenv("ALSA_CONFIG_PATH");
    }
  }
  // A copy's destructor would put the environment back while the original still needs it.
  AlsaFileDevice(const AlsaFileDevice&) = delete;
  AlsaFileDevice& operator=(const AlsaFileDevice&) = delete;

  std::vector<int16_t> Samples() const {
    const std::string bytes = ReadHostFile(raw_);
    // Two bytes make one sample, and an odd byte at the end is dropped by the division.
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }

 private:
  std::filesystem::path raw_;
  std::string old_;
  bool had_old_ = false;
};

bool AlsaInstalled() {
  void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  dlclose(library);
  return true;
}

TEST(SoundDevice, PlaysTheTonesInOrder) {
  if (!AlsaInstalled()) GTEST_SKIP() << "libasound.so.2 is not installed";
  TempDir temp;
  AlsaFileDevice device(temp.path());
  {
    // The inner block destroys the sink before Samples() reads the file, so that output still
    // pending at the last tone isn't missed.
    std::unique_ptr<SoundSink> sink = OpenSoundDevice();
    ASSERT_NE(sink, nullptr);
    PlayAll(*sink, kAlarm);
  }
  ExpectTones(FindTones(device.Samples(), kSoundSampleRateHz), kAlarm);
}

}  // namespace
}  // namespace qel
