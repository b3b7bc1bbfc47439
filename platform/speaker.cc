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

// The device when one opens, else the bell, chosen at the first tone: most
// runs of a program play nothing and need not load the sound library (about
// 2 ms where there is no device).
class DeviceElseBell final : public SoundSink {
 public:
  void Tone(double freq_hz, double seconds) override {
    if (chosen_ == nullptr) {
      chosen_ = OpenSoundDevice();
      if (chosen_ == nullptr) chosen_ = OpenTerminalBell();
    }
    chosen_->Tone(freq_hz, seconds);
  }

 private:
  std::unique_ptr<SoundSink> chosen_;
};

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
  return std::make_unique<DeviceElseBell>();
}

void Speaker::Play(double freq_hz, double ticks) {
  const double seconds = ToneSeconds(ticks / kTicksPerSecond);
  if (seconds == 0.0) return;
  sink_.Tone(freq_hz, seconds);
  if (before_wait_) before_wait_();
  clock_.Sleep(std::llround(seconds * 1e6));
}

void Speaker::PlayBackground(double freq_hz, double seconds) {
  const double length = ToneSeconds(seconds);
  if (length == 0.0) return;
  sink_.Tone(freq_hz, length);
}

}  // namespace qel
