#pragma once
// WAV files of 16-bit PCM mono samples: the header the WAV sound sink writes
// and the layout a reader finds in it.

#include <cstdint>
#include <string>
#include <string_view>

namespace qel {

inline constexpr int64_t kWavHeaderBytes = 44;

struct WavLayout {
  int sample_rate_hz = 0;
  int64_t data_offset = 0;  // first byte of the samples
  int64_t data_bytes = 0;   // as the data chunk's header gives it
};

// The header of a file whose data chunk, last in the file, holds data_bytes.
std::string WavHeader(int sample_rate_hz, uint32_t data_bytes);

// Reads the format and finds the data chunk in the start of a file. False
// unless the format is 16-bit PCM mono and the data chunk's header lies
// within `head`.
bool ParseWavHeader(std::string_view head, WavLayout& layout);

// Offsets of the two sizes a writer patches when it appends samples.
inline constexpr int64_t kWavRiffSizeOffset = 4;
inline int64_t WavDataSizeOffset(const WavLayout& layout) { return layout.data_offset - 4; }

// The little-endian 32-bit size field as it is stored.
std::string WavSizeField(uint32_t size);

}  // namespace qel
