#include "screenlib/sound/sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "screenlib/sound/private/music.h"
#include "tests/support/test_machine.h"

namespace qel {
namespace {

using testing_support::RecordingSink;
using testing_support::TestMachine;

struct Tone {
  double freq_hz;
  double ticks;
};

// What the sink heard, in BIOS ticks as the sounds are given.
std::vector<Tone> HeardInTicks(const RecordingSink& sink) {
  std::vector<Tone> tones;
  for (const RecordingSink::Recorded& t : sink.tones) tones.push_back({t.freq_hz, t.seconds * kTicksPerSecond});
  return tones;
}

void ExpectTones(const std::vector<Tone>& heard, const std::vector<Tone>& expected) {
  ASSERT_EQ(heard.size(), expected.size());
  for (size_t i = 0; i < heard.size(); ++i) {
    EXPECT_DOUBLE_EQ(heard[i].freq_hz, expected[i].freq_hz) << "tone " << i;
    EXPECT_NEAR(heard[i].ticks, expected[i].ticks, 1e-9) << "tone " << i;
  }
}

int64_t MicrosNow(TestMachine& rig) { return rig.clock.Now().micros_since_midnight; }

TEST(Alarm, PlaysTheTenTonesToTheirEnd) {
  TestMachine rig(Adapter::kEga);
  const int64_t start = MicrosNow(rig);
  Alarm(rig.pc, 2.0);
  ExpectTones(HeardInTicks(rig.sink), {{2700, 0.1},
                                       {32000, 0.3},
                                       {2000, 1.2},
                                       {32000, 0.7},
                                       {2500, 1.2},
                                       {32000, 0.7},
                                       {2000, 1.2},
                                       {32000, 0.7},
                                       {2500, 1.2},
                                       {32000, 0.7}});
  EXPECT_NEAR((MicrosNow(rig) - start) / 1e6, 8.0 / kTicksPerSecond, 1e-5);  // the caller waited
}

TEST(Sounds, CountsRunAsRealLoopsFromOne) {
  struct Case {
    const char* name;
    std::function<void(Pc&)> play;
    std::vector<Tone> expected;
  };
  const Case cases[] = {
      {"Beeps 1", [](Pc& pc) { Beeps(pc, 2.0, 1); }, {{2000, 0.8}, {32000, 1.4}}},
      {"Beeps 2.5", [](Pc& pc) { Beeps(pc, 2.0, 2.5); }, {{2000, 0.8}, {32000, 1.4}, {2000, 0.8}, {32000, 1.4}}},
      {"Beeps 0", [](Pc& pc) { Beeps(pc, 2.0, 0); }, {}},
      {"Beeps 0.9", [](Pc& pc) { Beeps(pc, 2.0, 0.9); }, {}},
      {"Clicks 1", [](Pc& pc) { Clicks(pc, 2.0, 1); }, {{2100, 0.3}, {32000, 1.0}}},
      {"Clicks -3", [](Pc& pc) { Clicks(pc, 2.0, -3); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestMachine rig(Adapter::kEga);
    c.play(rig.pc);
    ExpectTones(HeardInTicks(rig.sink), c.expected);
  }
}

TEST(Sounds, SilentUnlessSettingAboveZero) {
  for (const double setting : {0.0, -2.0}) {
    SCOPED_TRACE(setting);
    TestMachine rig(Adapter::kEga);
    int16_t value = -70;
    int16_t note = 40;
    int16_t length = 10;
    Beeps(rig.pc, setting, 3);
    Alarm(rig.pc, setting);
    Clicks(rig.pc, setting, 3);
    ToneForValue(rig.pc, setting, value);
    PlayNote(rig.pc, setting, note, length);
    EXPECT_TRUE(rig.sink.tones.empty());
    EXPECT_EQ(value, -70);
    EXPECT_EQ(note, 40);
    EXPECT_EQ(length, 10);
  }
}

TEST(ToneForValue, TakesAbsoluteValueAtMost55) {
  struct Case {
    int16_t value;
    int16_t written_back;
    double first_hz;
    double second_hz;
  };
  const Case cases[] = {
      {-70, 55, 105, 2787},
      {17, 17, 67, 887},
      {0, 0, 50, 37},
      {-32768, 55, 105, 2787},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    TestMachine rig(Adapter::kEga);
    int16_t value = c.value;
    ToneForValue(rig.pc, 2.0, value);
    EXPECT_EQ(value, c.written_back);
    ExpectTones(HeardInTicks(rig.sink), {{c.first_hz, 0.3}, {c.second_hz, 1.5}});
  }
}

TEST(PlayNote, ReducesNoteAndLengthAndWritesThemBack) {
  struct Case {
    int16_t note, length;
    int16_t note_after, length_after;
    const char* music;
  };
  const Case cases[] = {
      {40, 10, 8, 20, "MBL20T100N8"},
      {314, 10, 50, 20, "MBL20T100N50"},  // F1: 282, 212, 159, 119, 89, 67, 50
      {97, 10, 65, 20, "MBL20T100N65"},   // 65 is not reduced
      {98, 10, 50, 20, "MBL20T100N50"},   // 66 * 0.75 = 49.5, to the even 50
      {32, 10, 1, 20, "MBL20T100N1"},
      {-32768, 10, 1, 20, "MBL20T100N1"},
      {40, -5, 8, 1, "MBL1T100N8"},      // 200 / -5 is below 1: a whole note
      {40, 3, 8, 64, "MBL64T100N8"},     // 66.7 is limited to 64
      {40, 400, 8, 1, "MBL1T100N8"},     // 0.5 rounds to the even 0, then 1
      {40, 80, 8, 2, "MBL2T100N8"},      // 2.5 rounds to the even 2
      {40, 0, 8, 64, "MBL64T100N8"},     // 200 / 0 is taken as +infinity
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "note " << c.note << " length " << c.length);
    TestMachine rig(Adapter::kEga);
    int16_t note = c.note;
    int16_t length = c.length;
    PlayNote(rig.pc, 2.0, note, length);
    EXPECT_EQ(note, c.note_after);
    EXPECT_EQ(length, c.length_after);
    EXPECT_EQ(NoteMusic(note, length), c.music);
  }
}

TEST(PlayNote, SoundsSevenEighthsInTheBackground) {
  TestMachine rig(Adapter::kEga);
  const int64_t start = MicrosNow(rig);
  int16_t note = 40;
  int16_t length = 10;
  PlayNote(rig.pc, 2.0, note, length);
  EXPECT_EQ(MicrosNow(rig), start);  // the caller goes on at once
  ASSERT_EQ(rig.sink.tones.size(), 2u);
  EXPECT_NEAR(rig.sink.tones[0].freq_hz, 49.0, 0.001);
  EXPECT_NEAR(rig.sink.tones[0].seconds, 0.105, 1e-12);
  EXPECT_GE(rig.sink.tones[1].freq_hz, kRestFrequencyHz);
  EXPECT_NEAR(rig.sink.tones[1].seconds, 0.015, 1e-12);
}

TEST(PlayMusic, WithoutBackgroundTheCallerWaits) {
  TestMachine rig(Adapter::kEga);
  const int64_t start = MicrosNow(rig);
  PlayMusic(rig.pc, "L4N37");  // a quarter note at tempo 120
  ASSERT_EQ(rig.sink.tones.size(), 2u);
  EXPECT_NEAR(rig.sink.tones[0].freq_hz, 261.63, 1e-9);
  EXPECT_NEAR(rig.sink.tones[0].seconds, 0.4375, 1e-9);
  EXPECT_NEAR((MicrosNow(rig) - start) / 1e6, 0.5, 1e-5);
}

TEST(PlayMusic, PassesOverWhatItCannotPlay) {
  struct Case {
    const char* music;
    size_t tones;
  };
  const Case cases[] = {
      {"", 0},     {"N", 0},   {"N85", 0},         {"L0N8", 2},  // L0 keeps the length
      {"MZN8", 2}, {"M", 0},   {"T99999999999N8", 2}, {"\xFFX,;", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.music);
    TestMachine rig(Adapter::kEga);
    PlayMusic(rig.pc, c.music);
    EXPECT_EQ(rig.sink.tones.size(), c.tones);
  }
}

// The table of note frequencies is the equal-tempered formula to the last bit.
TEST(NoteFrequency, IsTheFormulaForEveryNote) {
  for (int note = 1; note <= 84; ++note) {
    EXPECT_EQ(NoteFrequencyHz(note), 261.63 * std::pow(2.0, (note - 37) / 12.0)) << "note " << note;
  }
}

}  // namespace
}  // namespace qel
