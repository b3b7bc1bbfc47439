// The device sink: the sound device through ALSA's libasound, loaded at run
// time so that building needs no audio package. A writer thread takes the
// queued tones and writes their samples, so Tone never waits for the device.

#include <dlfcn.h>

#include <array>
#include <bit>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/sound/private/sound_sinks.h"
#include "platform/sound/private/sound_wave.h"

namespace qel {
namespace {

static_assert(std::endian::native == std::endian::little, "samples are written as S16_LE");

// The few parts of the ALSA interface used here.
struct AlsaPcm;  // snd_pcm_t
constexpr int kAlsaStreamPlayback = 0;     // SND_PCM_STREAM_PLAYBACK
constexpr int kAlsaOpenNonblock = 1;       // SND_PCM_NONBLOCK
constexpr int kAlsaFormatS16Le = 2;        // SND_PCM_FORMAT_S16_LE
constexpr int kAlsaAccessInterleaved = 3;  // SND_PCM_ACCESS_RW_INTERLEAVED
constexpr unsigned kLatencyMicros = 100'000;
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);

struct Alsa {
  void* library = nullptr;
  int (*pcm_open)(AlsaPcm** pcm, const char* name, int stream, int mode) = nullptr;
  int (*pcm_nonblock)(AlsaPcm* pcm, int nonblock) = nullptr;
  int (*pcm_set_params)(AlsaPcm* pcm, int format, int access, unsigned channels, unsigned rate,
                        int soft_resample, unsigned latency_us) = nullptr;
  long (*pcm_writei)(AlsaPcm* pcm, const void* buffer, unsigned long frames) = nullptr;
  int (*pcm_recover)(AlsaPcm* pcm, int err, int silent) = nullptr;
  int (*pcm_start)(AlsaPcm* pcm) = nullptr;
  int (*pcm_drain)(AlsaPcm* pcm) = nullptr;
  int (*pcm_close)(AlsaPcm* pcm) = nullptr;
  int (*lib_error_set_handler)(AlsaErrorHandler handler) = nullptr;
  int (*config_update_free_global)() = nullptr;
};

template <typename Fn>
bool Find(void* library, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(dlsym(library, name));
  return fn != nullptr;
}

bool LoadAlsa(const char* library_name, Alsa& alsa) {
  alsa.library = dlopen(library_name, RTLD_NOW | RTLD_LOCAL);
  if (alsa.library == nullptr) return false;
  void* lib = alsa.library;
  if (Find(lib, "snd_pcm_open", alsa.pcm_open) && Find(lib, "snd_pcm_nonblock", alsa.pcm_nonblock) &&
      Find(lib, "snd_pcm_set_params", alsa.pcm_set_params) && Find(lib, "snd_pcm_writei", alsa.pcm_writei) &&
      Find(lib, "snd_pcm_recover", alsa.pcm_recover) && Find(lib, "snd_pcm_start", alsa.pcm_start) &&
      Find(lib, "snd_pcm_drain", alsa.pcm_drain) && Find(lib, "snd_pcm_close", alsa.pcm_close) &&
      Find(lib, "snd_lib_error_set_handler", alsa.lib_error_set_handler) &&
      Find(lib, "snd_config_update_free_global", alsa.config_update_free_global)) {
    return true;
  }
  dlclose(alsa.library);
  return false;
}

// Gives back the configuration ALSA read on opening, then the library.
void UnloadAlsa(const Alsa& alsa) {
  alsa.config_update_free_global();
  dlclose(alsa.library);
}

// ALSA prints its complaints on stderr, which is the program's screen.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The background queue of the PLAY statement held 32 notes; beyond that
// notes are dropped rather than holding the caller up.
constexpr size_t kMaxQueuedTones = 32;

class DeviceSink final : public SoundSink {
 public:
  DeviceSink(const Alsa& alsa, AlsaPcm* pcm) : alsa_(alsa), pcm_(pcm), writer_([this] { WriteTones(); }) {}
  // Plays out what is queued: at most kMaxQueuedTones tones.
  ~DeviceSink() override {
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
    }
    wake_.notify_one();
    writer_.join();
    alsa_.pcm_close(pcm_);
    UnloadAlsa(alsa_);
  }
  DeviceSink(const DeviceSink&) = delete;
  DeviceSink& operator=(const DeviceSink&) = delete;

  void Tone(double freq_hz, double seconds) override {
    {
      std::lock_guard lock(mutex_);
      if (queue_.size() >= kMaxQueuedTones) return;
      queue_.push_back({freq_hz, seconds});
    }
    wake_.notify_one();
  }

 private:
  struct QueuedTone {
    double freq_hz;
    double seconds;
  };

  void WriteTones() {
    int16_t previous = 0;
    bool broken = false;
    std::unique_lock lock(mutex_);
    while (!broken) {
      wake_.wait(lock, [this] { return closing_ || !queue_.empty(); });
      if (queue_.empty()) break;
      const QueuedTone tone = queue_.front();
      queue_.pop_front();
      const bool last = queue_.empty();
      lock.unlock();
      broken = !Write(tone, previous);
      // The device starts by itself only once its buffer is full; a short
      // tone on its own must be started (a running one refuses, harmlessly).
      if (last && !broken) alsa_.pcm_start(pcm_);
      lock.lock();
    }
    lock.unlock();
    if (!broken) alsa_.pcm_drain(pcm_);
  }

  // False when the device has failed for good.
  bool Write(const QueuedTone& tone, int16_t& previous) {
    ToneWave wave(tone.freq_hz, tone.seconds, kSoundSampleRateHz, previous);
    std::array<int16_t, 1024> block;
    while (const size_t n = wave.Fill(block)) {
      previous = block[n - 1];
      for (size_t done = 0; done < n;) {
        const long written = alsa_.pcm_writei(pcm_, block.data() + done, n - done);
        if (written >= 0) {
          done += static_cast<size_t>(written);
        } else if (alsa_.pcm_recover(pcm_, static_cast<int>(written), 1) < 0) {
          return false;
        }
      }
    }
    return true;
  }

  const Alsa alsa_;
  AlsaPcm* const pcm_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<QueuedTone> queue_;  // guarded by mutex_
  bool closing_ = false;           // guarded by mutex_
  std::thread writer_;   // last: starts once everything above is ready
};

}  // namespace

std::unique_ptr<SoundSink> OpenSoundDevice(const char* library_name) {
  Alsa alsa;
  if (!LoadAlsa(library_name, alsa)) return nullptr;
  alsa.lib_error_set_handler(IgnoreAlsaError);
  AlsaPcm* pcm = nullptr;
  // Opened without blocking so that a busy device is a failure, not a hang.
  if (alsa.pcm_open(&pcm, "default", kAlsaStreamPlayback, kAlsaOpenNonblock) < 0) {
    UnloadAlsa(alsa);
    return nullptr;
  }
  if (alsa.pcm_nonblock(pcm, 0) < 0 ||
      alsa.pcm_set_params(pcm, kAlsaFormatS16Le, kAlsaAccessInterleaved, 1, kSoundSampleRateHz, 1,
                          kLatencyMicros) < 0) {
    alsa.pcm_close(pcm);
    UnloadAlsa(alsa);
    return nullptr;
  }
  return std::make_unique<DeviceSink>(alsa, pcm);
}

}  // namespace qel
