/*
 * Drives Speaker with a recording sink and a virtual clock, so that what it queues and how long it
 * waits can be checked without sound or real time. Play queues a tone and moves the clock on by
 * its length; PlayBackground queues on the same sink and leaves the clock alone. IsRest is tested
 * on its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "platform/sound/speaker.h"
#include "tests/support/recording_sink.h"

namespace qel {
namespace {

using testing_support::RecordingSink;

struct PlayCase {
  const char* name;
  double freq_hz;
  double ticks;
  bool queued;
  double seconds;  // queued and waited for
};

std::ostream& operator<<(std::ostream& out, const PlayCase& c) { return out << c.name; }

TEST(Speaker, PlayQueuesTheToneAndWaitsItsLength) {
  const PlayCase cases[] = {
      {"a tone", 2000.0, 1.2, true, 1.2 / kTicksPerSecond},
      {"a very short tone", 2700.0, 0.1, true, 0.1 / kTicksPerSecond},
      {"a rest", 32000.0, 0.7, true, 0.7 / kTicksPerSecond},
      {"one second", 440.0, kTicksPerSecond, true, 1.0},
      {"no length", 2000.0, 0.0, false, 0.0},
      {"a negative length", 2000.0, -3.0, false, 0.0},
      {"an unreadable length", 2000.0, std::nan(""), false, 0.0},
      {"longer than SOUND takes", 2000.0, std::numeric_limits<double>::infinity(), true, kMaxToneSeconds},
  };
  for (const PlayCase& c : cases) {
    SCOPED_TRACE(c);
    // The clock starts at midnight, so its reading after Play is the wait itself, in microseconds.
    VirtualClock clock({2024, 1, 1, 0});
    RecordingSink sink;
    Speaker speaker(sink, clock);
    speaker.Play(c.freq_hz, c.ticks);
    // ASSERT, because the checks below read tones[0], which must exist.
    ASSERT_EQ(sink.tones.size(), c.queued ? 1u : 0u);
    if (c.queued) {
      EXPECT_DOUBLE_EQ(sink.tones[0].freq_hz, c.freq_hz);
      EXPECT_DOUBLE_EQ(sink.tones[0].seconds, c.seconds);
    }
    EXPECT_EQ(clock.Now().micros_since_midnight, std::llround(c.seconds * 1e6));
  }
}

TEST(Speaker, TonesAreQueuedInTheOrderPlayed) {
  VirtualClock clock({2024, 1, 1, 0});
  RecordingSink sink;
  Speaker speaker(sink, clock);
  speaker.Play(2700.0, 0.1);
  // Play takes its length in ticks, PlayBackground in seconds.
  speaker.PlayBackground(49.0, 0.105);
  speaker.Play(32000.0, 0.3);
  ASSERT_EQ(sink.tones.size(), 3u);
  EXPECT_EQ(sink.tones[0].freq_hz, 2700.0);
  EXPECT_EQ(sink.tones[1].freq_hz, 49.0);
  EXPECT_EQ(sink.tones[2].freq_hz, 32000.0);
}

TEST(Speaker, BackgroundNotesDoNotHoldTheCallerUp) {
  VirtualClock clock({2024, 1, 1, 1000});
  RecordingSink sink;
  Speaker speaker(sink, clock);
  speaker.PlayBackground(49.0, 0.105);
  speaker.PlayBackground(32000.0, 0.015);
  // A negative length queues nothing, so two tones are expected and not three.
  speaker.PlayBackground(49.0, -1.0);
  ASSERT_EQ(sink.tones.size(), 2u);
  EXPECT_DOUBLE_EQ(sink.tones[0].seconds, 0.105);
  EXPECT_DOUBLE_EQ(sink.tones[1].seconds, 0.015);
  // Still the 1000 microseconds the clock was started with: no note was waited for.
  EXPECT_EQ(clock.Now().micros_since_midnight, 1000);
}

struct RestCase {
  double freq_hz;
  bool rest;
};

std::ostream& operator<<(std::ostream& out, const RestCase& c) { return out << c.freq_hz << " Hz"; }

// The upper limit is tested on both sides: 20000 Hz is already a rest, 19999 Hz still a tone. NaN
// has to be a rest too, although each ordered comparison with it is false.
TEST(IsRest, InaudibleOrMissingFrequenciesAreRests) {
  const RestCase cases[] = {
      {32000.0, true}, {20000.0, true},       {19999.0, false}, {2700.0, false},
      {37.0, false},   {0.0, true},           {-50.0, true},    {std::nan(""), true},
      {std::numeric_limits<double>::infinity(), true},
  };
  for (const RestCase& c : cases) {
    SCOPED_TRACE(c);
    EXPECT_EQ(IsRest(c.freq_hz), c.rest);
  }
}

}  // namespace
}  // namespace qel
