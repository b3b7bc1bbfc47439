#pragma once
// A virtual PC for the screen library's tests: keys and mouse events are
// pushed straight into the PC or scheduled for a later pump of the console,
// rests pass on the virtual clock, tones are recorded, and drive C: is a
// fresh temporary directory.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "platform/pc.h"
#include "platform/speaker.h"

namespace qel {

class TestConsole final : public Console {
 public:
  // Delivers the mouse reports scheduled for this pump (counted from 1).
  void Pump(Keyboard&, Mouse& mouse) override {
    ++pumps;
    for (const auto& [at, event] : scheduled) {
      if (at == pumps) mouse.Push(event);
    }
  }
  void Present(const Video&, const Mouse&) override {}
  void Rest(Clock& clock, int64_t max_micros) override { clock.Sleep(max_micros); }

  int pumps = 0;
  std::vector<std::pair<int, MouseEvent>> scheduled;
};

struct RecordedTone {
  double freq_hz;
  double seconds;
};

class RecordingSink final : public SoundSink {
 public:
  void Tone(double freq_hz, double seconds) override { tones.push_back({freq_hz, seconds}); }
  std::vector<RecordedTone> tones;
};

class TempDrive {
 public:
  TempDrive() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qel_screenlib_XXXXXX").string();
    path = mkdtemp(pattern.data()) != nullptr ? pattern : "";
  }
  ~TempDrive() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::string setting() const { return "C=" + path; }
  std::string path;
};

struct TestPc {
  explicit TestPc(Adapter adapter)
      : dos(drive.setting().c_str()), speaker(sink, clock), pc(clock, console, speaker, dos, adapter) {}

  void TypeKeys(const std::string& text) {
    for (const char c : text) pc.keyboard.Push({static_cast<uint8_t>(c), 0, 0});
  }

  TempDrive drive;
  VirtualClock clock{LocalTime{1994, 3, 1, 36'000'000'000}};
  TestConsole console;
  RecordingSink sink;
  Dos dos;
  Speaker speaker;
  Pc pc;
};

}  // namespace qel
