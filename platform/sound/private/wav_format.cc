#include "platform/sound/private/wav_format.h"

namespace qel {
namespace {

constexpr uint16_t kPcmFormat = 1;
constexpr uint16_t kMono = 1;
constexpr uint16_t kBitsPerSample = 16;
constexpr uint16_t kBytesPerSample = kBitsPerSample / 8;
constexpr int64_t kFmtBytes = 16;

void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint32_t GetLe(std::string_view in, size_t at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(in[at + i]);
  return value;
}

}  // namespace

std::string WavHeader(int sample_rate_hz, uint32_t data_bytes) {
  std::string header = "RIFF";
  PutLe(header, static_cast<uint32_t>(kWavHeaderBytes - 8) + data_bytes, 4);
  header += "WAVEfmt ";
  PutLe(header, kFmtBytes, 4);
  PutLe(header, kPcmFormat, 2);
  PutLe(header, kMono, 2);
  PutLe(header, static_cast<uint32_t>(sample_rate_hz), 4);
  PutLe(header, static_cast<uint32_t>(sample_rate_hz) * kBytesPerSample * kMono, 4);
  PutLe(header, kBytesPerSample * kMono, 2);
  PutLe(header, kBitsPerSample, 2);
  header += "data";
  PutLe(header, data_bytes, 4);
  return header;
}

std::string WavSizeField(uint32_t size) {
  std::string field;
  PutLe(field, size, 4);
  return field;
}

bool ParseWavHeader(std::string_view head, WavLayout& layout) {
  if (head.size() < 12 || head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "WAVE") return false;
  bool have_format = false;
  size_t at = 12;
  while (at + 8 <= head.size()) {
    const std::string_view id = head.substr(at, 4);
    const uint32_t size = GetLe(head, at + 4, 4);
    const size_t body = at + 8;
    if (id == "data") {
      if (!have_format) return false;
      layout.data_offset = static_cast<int64_t>(body);
      layout.data_bytes = size;
      return true;
    }
    if (id == "fmt ") {
      if (size < kFmtBytes || body + kFmtBytes > head.size()) return false;
      if (GetLe(head, body, 2) != kPcmFormat || GetLe(head, body + 2, 2) != kMono ||
          GetLe(head, body + 14, 2) != kBitsPerSample) {
        return false;
      }
      const uint32_t rate = GetLe(head, body + 4, 4);
      if (rate == 0 || rate > 1'000'000) return false;
      layout.sample_rate_hz = static_cast<int>(rate);
      have_format = true;
    }
    // Chunks are padded to an even length.
    at = body + size + (size & 1);
  }
  return false;
}

}  // namespace qel
