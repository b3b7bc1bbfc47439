// The WAV sink. Every tone opens the file, locks it, checks its header,
// appends the samples and patches the RIFF and data sizes, so tones from
// several programs of one run land in one valid file in the order played.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <limits>

#include "platform/dos/descriptor_io.h"
#include "platform/sound/private/sound_sinks.h"
#include "platform/sound/private/sound_wave.h"
#include "platform/sound/private/wav_format.h"

namespace qel {
namespace {

static_assert(std::endian::native == std::endian::little, "samples are stored as in memory");

// Enough of the start of a file to hold the header of any file we write.
constexpr size_t kHeadBytes = 512;

// The file, open and locked against the other programs of the run; the lock
// goes with the descriptor.
class LockedWav {
 public:
  explicit LockedWav(const std::string& path)
      : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ < 0) return;
    while (flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        close(fd_);
        fd_ = -1;
        return;
      }
    }
    ready_ = ReadLayout();
  }
  ~LockedWav() {
    if (fd_ >= 0) close(fd_);
  }
  LockedWav(const LockedWav&) = delete;
  LockedWav& operator=(const LockedWav&) = delete;

  // True when the file is a WAV file we can append to.
  bool ready() const { return ready_; }

  void Append(double freq_hz, double seconds) {
    ToneWave wave(freq_hz, seconds, layout_.sample_rate_hz, LastSample());
    if (wave.samples_left() == 0) return;
    const int64_t new_size = size_ + wave.samples_left() * static_cast<int64_t>(sizeof(int16_t));
    // A tone that would take the file past what a RIFF size can hold is left out.
    if (new_size - 8 > std::numeric_limits<uint32_t>::max()) return;
    std::array<int16_t, 4096> block;
    off_t at = static_cast<off_t>(size_);
    while (const size_t n = wave.Fill(block)) {
      const size_t bytes = n * sizeof(int16_t);
      if (!WriteAllAt(fd_, block.data(), bytes, at)) {
        TakeBack();
        return;
      }
      at += static_cast<off_t>(bytes);
    }
    // The data size first: once it names the new samples the file is whole,
    // as readers go by the data chunk.
    const int64_t data_bytes = layout_.data_bytes + (new_size - size_);
    const std::string data = WavSizeField(static_cast<uint32_t>(data_bytes));
    if (!WriteAllAt(fd_, data.data(), data.size(), static_cast<off_t>(WavDataSizeOffset(layout_)))) {
      TakeBack();
      return;
    }
    const std::string riff = WavSizeField(static_cast<uint32_t>(new_size - 8));
    WriteAllAt(fd_, riff.data(), riff.size(), kWavRiffSizeOffset);
  }

 private:
  bool ReadLayout() {
    if (fd_ < 0) return false;
    struct stat st{};
    if (fstat(fd_, &st) != 0) return false;
    if (st.st_size == 0) {
      const std::string header = WavHeader(kSoundSampleRateHz, 0);
      if (!WriteAllAt(fd_, header.data(), header.size(), 0)) return false;
      size_ = static_cast<int64_t>(header.size());
    } else {
      size_ = st.st_size;
    }
    std::string head(static_cast<size_t>(std::min<int64_t>(size_, kHeadBytes)), '\0');
    if (!ReadAllAt(fd_, head.data(), head.size(), 0) || !ParseWavHeader(head, layout_)) return false;
    return layout_.data_offset + layout_.data_bytes == size_ && layout_.data_bytes % 2 == 0;
  }

  // Cuts a part-written tone off again. Should even that fail, the data size
  // still ends at the last whole tone.
  bool TakeBack() { return ftruncate(fd_, static_cast<off_t>(size_)) == 0; }

  int16_t LastSample() const {
    int16_t sample = 0;
    if (layout_.data_bytes < 2 || !ReadAllAt(fd_, &sample, sizeof sample, static_cast<off_t>(size_ - 2))) return 0;
    return sample;
  }

  int fd_ = -1;
  bool ready_ = false;
  WavLayout layout_;
  int64_t size_ = 0;
};

class WavSink final : public SoundSink {
 public:
  explicit WavSink(std::string path) : path_(std::move(path)) {}
  void Tone(double freq_hz, double seconds) override {
    LockedWav file(path_);
    if (file.ready()) file.Append(freq_hz, seconds);
  }

 private:
  std::string path_;
};

}  // namespace

std::unique_ptr<SoundSink> OpenWavSink(const std::string& path) {
  if (path.empty() || !LockedWav(path).ready()) return nullptr;
  return std::make_unique<WavSink>(path);
}

}  // namespace qel
