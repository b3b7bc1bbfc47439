#include "platform/sound/speaker.h"

#include <cmath>
#include <string_view>

#include "platform/runtime/whole_numbers.h"
#include "platform/sound/private/sound_sinks.h"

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

std::unique_ptr<SoundSink> SoundSinkFromSetting(const char* setting, std::string* problem) {
  const std::string_view value = setting != nullptr ? setting : "";
  constexpr std::string_view kWavPrefix = "wav:";
  const auto tell = [&](const std::string& text) {
    if (problem != nullptr) *problem = "QEL_SOUND: " + text;
  };
  if (value == "off") return MakeSilentSink();
  if (value == "bell") return OpenTerminalBell();
  if (value.starts_with(kWavPrefix)) {
    const std::string path(value.substr(kWavPrefix.size()));
    if (auto wav = OpenWavSink(path)) return wav;
    tell("\"" + path + "\" cannot be written as a 16-bit mono WAV file; no sound");
    return MakeSilentSink();
  }
  if (!value.empty() && value != "device") {
    tell("\"" + std::string(value) + "\" is none of device, wav:FILE, bell, off; the default is used");
  }
  return std::make_unique<DeviceElseBell>();
}

void Speaker::Play(double freq_hz, double ticks) {
  const double seconds = ToneSeconds(ticks / kTicksPerSecond);
  if (seconds == 0.0) return;
  sink_.Tone(freq_hz, seconds);
  if (before_wait_) before_wait_();
  clock_.Sleep(RoundToInteger(seconds * 1e6));
}

void Speaker::PlayBackground(double freq_hz, double seconds) {
  const double length = ToneSeconds(seconds);
  if (length == 0.0) return;
  sink_.Tone(freq_hz, length);
}

}  // namespace qel
