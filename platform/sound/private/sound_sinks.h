#pragma once
// The places a tone can go. Each sink takes tones in order and returns at
// once; the speaker does the waiting.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/devices/clock.h"
#include "platform/sound/speaker.h"

namespace qel {

// Takes every tone and plays none.
std::unique_ptr<SoundSink> MakeSilentSink();

// Appends each tone to a WAV file (16-bit PCM mono) as it is queued, under
// an flock, so the programs of a run add theirs one after another to one
// valid file. A missing file is created with the header. nullptr when the
// file cannot be created, or is there and is not such a WAV file whose
// samples run to its end (it is left untouched).
std::unique_ptr<SoundSink> OpenWavSink(const std::string& path);

// One BEL to the terminal per audible tone, at most one per
// kBellSpacingMicros of now_micros, a monotonic clock. The sink owns fd and
// closes it; with fd -1 it rings nothing.
inline constexpr int64_t kBellSpacingMicros = 100'000;
std::unique_ptr<SoundSink> MakeBellSink(int fd, MonotonicMicros now_micros);
// The bell of the controlling terminal, /dev/tty; silent when there is none.
std::unique_ptr<SoundSink> OpenTerminalBell();

// The default playback device through ALSA, loaded at run time from
// library_name. nullptr when the library, its functions or the device are
// not there. Tones are written by a writer thread, so Tone never waits.
std::unique_ptr<SoundSink> OpenSoundDevice(const char* library_name = "libasound.so.2");

}  // namespace qel
