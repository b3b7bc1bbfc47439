/*
 * Feeds tones to the terminal bell sink at chosen times and reads back through a pipe whether it
 * rang. The sink takes its time from a callback over a local variable, so the spacing of rings is
 * tested without waiting. A second test builds a sink from each kind of setting and plays one tone
 * on it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <ostream>

#include "platform/sound/private/sound_sinks.h"

namespace qel {
namespace {

struct BellStep {
  int64_t at_micros;
  double freq_hz;
  double seconds;
  bool rings;
};

std::ostream& operator<<(std::ostream& out, const BellStep& s) {
  return out << s.freq_hz << " Hz for " << s.seconds << " s at " << s.at_micros << " us";
}

// After the ring at 0 the tone at 21'970 comes too soon, while 126'330 rings, and 230'690 is
// 104'360 later and rings too. The tone of no length at 900'000 doesn't start a new interval, or
// 950'000 would stay silent.
TEST(BellSink, RingsForAudibleTonesAtMostEveryHundredMilliseconds) {
  // The alarm as the speaker plays it in real time, then a later beep.
  const BellStep steps[] = {
      {0, 2700, 0.0055, true},        {5'493, 32000, 0.0165, false}, {21'970, 2000, 0.0659, false},
      {87'880, 32000, 0.0384, false}, {126'330, 2500, 0.0659, true}, {192'240, 32000, 0.0384, false},
      {230'690, 2000, 0.0659, true}, {296'600, 32000, 0.0384, false}, {335'050, 2500, 0.0659, true},
      {900'000, 2000, 0.0, false},    {950'000, 2000, 0.044, true},
  };
  int pipe_fds[2];
  // Without O_NONBLOCK the read after a silent step would wait for ever; with it, an empty pipe
  // gives -1.
  ASSERT_EQ(pipe2(pipe_fds, O_NONBLOCK), 0);
  int64_t now = 0;
  std::unique_ptr<SoundSink> bell = MakeBellSink(pipe_fds[1], [&now] { return now; });
  for (const BellStep& step : steps) {
    SCOPED_TRACE(step);
    now = step.at_micros;
    bell->Tone(step.freq_hz, step.seconds);
    // Room for more than one byte, so that a double ring would show as a count above 1.
    char out[8];
    const ssize_t n = read(pipe_fds[0], out, sizeof out);
    if (step.rings) {
      ASSERT_EQ(n, 1);
      EXPECT_EQ(out[0], '\a');
    } else {
      EXPECT_EQ(n, -1);
    }
  }
  close(pipe_fds[0]);
}

TEST(SoundSinkFromSetting, EveryValueGivesASink) {
  const char* settings[] = {nullptr, "", "off", "bell", "device", "speaker", "wav:"};
  for (const char* setting : settings) {
    SCOPED_TRACE(setting != nullptr ? setting : "(unset)");
    std::unique_ptr<SoundSink> sink = SoundSinkFromSetting(setting);
    ASSERT_NE(sink, nullptr);
    // 32 kHz is above hearing, so running the tests makes no audible noise.
    sink->Tone(32000, 0.001);
  }
}

}  // namespace
}  // namespace qel
