#pragma once
// The PC speaker: tones of a frequency and a length in BIOS ticks, played in
// order while the caller waits, and background notes that do not hold the
// caller up. Where the sound goes is the sink, chosen by QEL_SOUND.

#include <functional>
#include <memory>

#include "platform/devices/clock.h"

namespace qel {

// A tone of this frequency or above is a rest: silence of its length. The
// programs use 32000 Hz as an inaudible pause.
inline constexpr double kRestFrequencyHz = 20000.0;
// The longest tone SOUND takes, 65535 ticks; longer ones are cut to it.
inline constexpr double kMaxToneSeconds = 65535.0 / kTicksPerSecond;

// True for a rest: kRestFrequencyHz or more, or no frequency at all.
inline bool IsRest(double freq_hz) { return !(freq_hz > 0.0 && freq_hz < kRestFrequencyHz); }

// The length a tone is played for: 0 for a negative or unreadable length,
// at most kMaxToneSeconds.
inline double ToneSeconds(double seconds) {
  if (!(seconds > 0.0)) return 0.0;
  return seconds < kMaxToneSeconds ? seconds : kMaxToneSeconds;
}

class SoundSink {
 public:
  virtual ~SoundSink() = default;
  // Queues a tone (or a rest) of the given length; returns at once.
  virtual void Tone(double freq_hz, double seconds) = 0;
};

// QEL_SOUND: "device", "wav:FILE", "bell", "off"; unset or empty: the device
// when one opens, else the bell. An unknown value is taken as unset, and so
// is "device" when no device opens. A WAV file that cannot be written, or is
// not a 16-bit mono PCM WAV file, gives silence and is left untouched. An
// unknown value or such a WAV file puts one line saying so into `problem`
// (when given), for the program to show before its screen starts.
std::unique_ptr<SoundSink> SoundSinkFromSetting(const char* setting, std::string* problem = nullptr);

class Speaker {
 public:
  Speaker(SoundSink& sink, Clock& clock) : sink_(sink), clock_(clock) {}
  // Plays a tone and waits until it has ended (SOUND freq, ticks).
  void Play(double freq_hz, double ticks);
  // Queues a tone and returns at once (background music).
  void PlayBackground(double freq_hz, double seconds);
  // Called before each wait for a tone, so the screen can be shown first.
  void set_before_wait(std::function<void()> before_wait) { before_wait_ = std::move(before_wait); }

 private:
  SoundSink& sink_;
  Clock& clock_;
  std::function<void()> before_wait_;
};

}  // namespace qel
