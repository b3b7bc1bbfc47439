#include "launcher/launcher.h"

#include <gtest/gtest.h>

#include "tests/support/recording_sink.h"

namespace qel {
namespace {

using testing_support::RecordingSink;

TEST(LauncherAlarm, PlaysTenTonesThenPausesMoreThanTwoSeconds) {
  VirtualClock clock({2026, 12, 20, 10LL * 3600 * 1'000'000});
  RecordingSink sink;
  Speaker speaker(sink, clock);
  PlayLauncherAlarm(clock, speaker);

  ASSERT_EQ(sink.tones.size(), 10u);
  const double expected[10][2] = {{2700, 0.1},  {32000, 0.3}, {2000, 1.2},  {32000, 0.7},
                                  {2500, 1.2},  {32000, 0.7}, {2000, 1.2},  {32000, 0.7},
                                  {2500, 1.2},  {32000, 0.7}};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(sink.tones[i].freq_hz, expected[i][0]) << "tone " << i;
    EXPECT_NEAR(sink.tones[i].seconds, expected[i][1] / kTicksPerSecond, 1e-9) << "tone " << i;
  }
  const double tones_s = 8.0 / kTicksPerSecond;
  const double elapsed_s = (clock.Now().micros_since_midnight - 10LL * 3600 * 1'000'000) / 1e6;
  // The timer moves by ticks, so the pause may start up to a tick early.
  EXPECT_GT(elapsed_s, tones_s + 2.0 - 1 / kTicksPerSecond);
  EXPECT_LT(elapsed_s, tones_s + 2.0 + 2 / kTicksPerSecond);
}

TEST(LauncherAlarm, PauseHoldsAcrossMidnight) {
  const int64_t start = kMicrosPerDay - 1'000'000;  // 23:59:59
  VirtualClock clock({2026, 12, 31, start});
  RecordingSink sink;
  Speaker speaker(sink, clock);
  PlayLauncherAlarm(clock, speaker);

  const LocalTime end = clock.Now();
  EXPECT_EQ(end.year, 2027);
  const double elapsed_s = (end.micros_since_midnight + kMicrosPerDay - start) / 1e6;
  EXPECT_GT(elapsed_s, 8.0 / kTicksPerSecond + 2.0 - 1 / kTicksPerSecond);
  EXPECT_LT(elapsed_s, 8.0 / kTicksPerSecond + 2.0 + 2 / kTicksPerSecond);
}

}  // namespace
}  // namespace qel
