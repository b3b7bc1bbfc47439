/*
 * Plays tones through the WAV sink into real files in a temporary directory and judges it by what
 * lands on disk. TonesInFile closes the circle: it reads path_ back, checks the header's sizes
 * against the real length and turns the samples into tones again, to be compared with those
 * played. Opening an existing WAV file appends to it, so a test that needs a fresh one must remove
 * path_ first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/private/sound_sinks.h"
#include "platform/sound/speaker.h"
#include "platform/sound/private/wav_format.h"
#include "tests/tools/wav_analysis.h"
#include "tests/unit/platform/sound/sound_test_support.h"

namespace qel {
namespace {

class WavSinkTest : public ::testing::Test {
 protected:
  std::string FileBytes() const { return ReadHostFile(path_); }

  // The file must be a whole WAV file whose sizes name its real end.
  std::vector<ToneSegment> TonesInFile() const {
    const std::string bytes = FileBytes();
    WavLayout layout;
    EXPECT_TRUE(ParseWavHeader(bytes, layout));
    EXPECT_EQ(layout.data_offset + layout.data_bytes, static_cast<int64_t>(bytes.size()));
    // The RIFF size leaves out the first 8 bytes, the tag and the field itself: a file of 108
    // bytes must say 100.
    EXPECT_EQ(WavSizeField(static_cast<uint32_t>(bytes.size() - 8)), bytes.substr(kWavRiffSizeOffset, 4));
    int rate = 0;
    std::vector<int16_t> samples;
    EXPECT_TRUE(ReadWavSamples(bytes, rate, samples));
    return FindTones(samples, rate);
  }

  // Declared in the order they depend on each other: dir_ refers into temp_, and path_ is built
  // from dir_.
  TempDir temp_;
  const std::filesystem::path& dir_ = temp_.path();
  const std::string path_ = (dir_ / "tones.wav").string();
};

TEST_F(WavSinkTest, TwoProgramsAppendToOneFile) {
  const std::vector<PlayedTone> first(kAlarm.begin(), kAlarm.begin() + 4);
  const std::vector<PlayedTone> second(kAlarm.begin() + 4, kAlarm.end());
  {
    std::unique_ptr<SoundSink> sink = OpenWavSink(path_);
    ASSERT_NE(sink, nullptr);
    PlayAll(*sink, first);
  }
  ExpectTones(TonesInFile(), first);
  {
    std::unique_ptr<SoundSink> sink = OpenWavSink(path_);
    ASSERT_NE(sink, nullptr);
    PlayAll(*sink, second);
  }
  ExpectTones(TonesInFile(), kAlarm);
}

TEST_F(WavSinkTest, OpeningCreatesAnEmptyFileWithItsHeader) {
  ASSERT_NE(OpenWavSink(path_), nullptr);
  EXPECT_EQ(FileBytes(), WavHeader(44100, 0));
}

TEST_F(WavSinkTest, AnInaudibleToneIsSilence) {
  std::unique_ptr<SoundSink> sink = OpenWavSink(path_);
  ASSERT_NE(sink, nullptr);
  PlayAll(*sink, {{32000, 1.0}});
  int rate = 0;
  std::vector<int16_t> samples;
  ASSERT_TRUE(ReadWavSamples(FileBytes(), rate, samples));
  EXPECT_EQ(static_cast<int64_t>(samples.size()), std::llround(rate / kTicksPerSecond));
  for (int16_t s : samples) ASSERT_EQ(s, 0);
}

struct SequenceCase {
  const char* name;
  std::vector<PlayedTone> tones;
};

std::ostream& operator<<(std::ostream& out, const SequenceCase& c) { return out << c.name; }

TEST_F(WavSinkTest, TheAnalysisFindsTheTonesOfEachSound) {
  // Background notes are given in seconds; here in ticks for one table.
  const double note = 0.105 * kTicksPerSecond;
  const double gap = 0.015 * kTicksPerSecond;
  const SequenceCase cases[] = {
      {"Beeps", {{2000, 0.8}, {32000, 1.4}}},
      {"Clicks", {{2100, 0.3}, {32000, 1.0}}},
      {"ToneForValue -70: two tones with no rest between", {{105, 0.3}, {2787, 1.5}}},
      {"ToneForValue 0: a tone shorter than its period", {{50, 0.3}, {37, 1.5}}},
      {"ToneForValue 55 twice", {{105, 0.3}, {2787, 1.5}, {105, 0.3}, {2787, 1.5}}},
      {"PlayNote 40 (note 8)", {{49.0, note}, {32000, gap}}},
      {"PlayNote F1 (note 50)", {{554.37, note}, {32000, gap}}},
      {"a rest first", {{32000, 0.5}, {1000, 0.5}}},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c);
    // The sink would append to the file of the case before, whose tones would then come first.
    std::filesystem::remove(path_);
    std::unique_ptr<SoundSink> sink = OpenWavSink(path_);
    ASSERT_NE(sink, nullptr);
    PlayAll(*sink, c.tones);
    // The sink is still open, so samples and sizes must be in the file before it is destroyed.
    ExpectTones(TonesInFile(), c.tones);
  }
}

TEST_F(WavSinkTest, ProgramsPlayingAtOnceLeaveAValidFile) {
  constexpr int kTones = 25;
  const auto play = [this](double freq_hz) {
    std::unique_ptr<SoundSink> sink = OpenWavSink(path_);
    ASSERT_NE(sink, nullptr);
    for (int i = 0; i < kTones; ++i) {
      sink->Tone(freq_hz, 0.01);
      // The rest keeps tones of one pitch apart; back to back they would be one long wave, not 25
      // to count.
      sink->Tone(32000, 0.01);
    }
  };
  std::thread a(play, 1000.0);
  std::thread b(play, 1500.0);
  a.join();
  b.join();
  // The threads may interleave in any order, so only the counts are checked. The windows, 990 to
  // 1010 Hz and 1485 to 1515 Hz, do not overlap, so no segment counts for both.
  int tones_a = 0;
  int tones_b = 0;
  for (const ToneSegment& t : TonesInFile()) {
    if (std::abs(t.freq_hz - 1000.0) < 10.0) ++tones_a;
    if (std::abs(t.freq_hz - 1500.0) < 15.0) ++tones_b;
  }
  EXPECT_EQ(tones_a, kTones);
  EXPECT_EQ(tones_b, kTones);
}

struct ForeignCase {
  const char* name;
  std::string bytes;
};

std::ostream& operator<<(std::ostream& out, const ForeignCase& c) { return out << c.name; }

TEST_F(WavSinkTest, AFileThatIsNotOursIsLeftUntouched) {
  std::string stereo = WavHeader(44100, 0);
  // The channel count is a little-endian 16-bit field at offset 22, so changing its low byte makes
  // the header stereo and leaves the rest valid.
  stereo[22] = 2;  // channels
  // The two size cases disagree in opposite ways: 8 bytes promised with 4 there, and none promised
  // with 4 there.
  const ForeignCase cases[] = {
      {"text", "hello, world\r\n"},
      {"a header cut short", WavHeader(44100, 0).substr(0, 30)},
      {"samples missing", WavHeader(44100, 8) + std::string(4, '\0')},
      {"samples beyond the data chunk", WavHeader(44100, 0) + std::string(4, '\0')},
      {"stereo", stereo},
  };
  for (const ForeignCase& c : cases) {
    SCOPED_TRACE(c);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // sink looks at them.
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_EQ(OpenWavSink(path_), nullptr);
    EXPECT_EQ(FileBytes(), c.bytes);
  }
}

TEST_F(WavSinkTest, AFileThatCannotBeMadeGivesNoSink) {
  EXPECT_EQ(OpenWavSink((dir_ / "missing" / "tones.wav").string()), nullptr);
  EXPECT_EQ(OpenWavSink(""), nullptr);
}

TEST_F(WavSinkTest, TheSettingWavNamesTheFile) {
  const std::string setting = "wav:" + path_;
  std::unique_ptr<SoundSink> sink = SoundSinkFromSetting(setting.c_str());
  ASSERT_NE(sink, nullptr);
  PlayAll(*sink, {{2000, 0.8}});
  ExpectTones(TonesInFile(), {{2000, 0.8}});
}

TEST_F(WavSinkTest, AnUnusableWavSettingIsSilentAndTold) {
  const std::string setting = "wav:" + (dir_ / "missing" / "tones.wav").string();
  std::string problem;
  std::unique_ptr<SoundSink> sink = SoundSinkFromSetting(setting.c_str(), &problem);
  // Unlike OpenWavSink, which gives nullptr for this path, the setting still yields a sink, so the
  // caller can play without a check and learns the reason from problem.
  ASSERT_NE(sink, nullptr);
  EXPECT_TRUE(problem.starts_with("QEL_SOUND: \"" + (dir_ / "missing" / "tones.wav").string())) << problem;
  sink->Tone(2000, 0.1);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
}

}  // namespace
}  // namespace qel
