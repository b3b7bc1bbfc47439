#include "platform/speaker.h"

#include <cmath>
#include <string_view>

#include "platform/sound_sinks.h"

namespace qel {
namespace {

class SilentSink final : public SoundSink {
 public:
  void Tone(double, double) override {}
};

std::unique_ptr<SoundSink> DeviceElseBell() {
  if (auto device = OpenSoundDevice()) return device;
  return OpenTerminalBell();
}

}  // namespace

std::unique_ptr<SoundSink> MakeSilentSink() { return std::make_unique<SilentSink>(); }

std::unique_ptr<SoundSink> SoundSinkFromSetting(const char* setting) {
  const std::string_view value = setting != nullptr ? setting : "";
  constexpr std::string_view kWavPrefix = "wav:";
  if (value == "off") return MakeSilentSink();
  if (value == "bell") return OpenTerminalBell();
  if (value.starts_with(kWavPrefix)) {
    if (auto wav = OpenWavSink(std::string(value.substr(kWavPrefix.size())))) return wav;
    return MakeSilentSink();
  }
  return DeviceElseBell();
}

void Speaker::Play(double freq_hz, double ticks) {
  const double seconds = ToneSeconds(ticks / kTicksPerSecond);
  if (seconds == 0.0) return;
  sink_.Tone(freq_hz, seconds);
  clock_.Sleep(std::llround(seconds * 1e6));
}

void Speaker::PlayBackground(double freq_hz, double seconds) {
  const double length = ToneSeconds(seconds);
  if (length == 0.0) return;
  sink_.Tone(freq_hz, length);
}

}  // namespace qel
