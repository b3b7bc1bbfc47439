#pragma once
// The alarm every program of the suite plays: ten tones, each to its end
// before the next. 32000 Hz is inaudible and serves as a rest.

#include <array>

namespace qel {

struct AlarmTone {
  double freq_hz;
  double ticks;  // BIOS ticks of 1/18.2 s
};

inline constexpr std::array<AlarmTone, 10> kAlarmTones = {{
    {2700, 0.1},   // attention
    {32000, 0.3},  // rest
    {2000, 1.2},   // first call, low
    {32000, 0.7},  // rest
    {2500, 1.2},   // first call, high
    {32000, 0.7},  // rest
    {2000, 1.2},   // second call, low
    {32000, 0.7},  // rest
    {2500, 1.2},   // second call, high
    {32000, 0.7},  // rest
}};
static_assert(kAlarmTones.size() == 10);

}  // namespace qel
