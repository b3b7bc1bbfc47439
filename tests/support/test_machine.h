#pragma once
// A whole virtual PC on the scripted console, for screen tests: a virtual
// clock, a recording sound sink and drive C: at a fresh temporary
// directory, which is also the current directory while the machine lives.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc.h"
#include "platform/scripted_console.h"

namespace qel::testing_support {

struct RecordingSink final : SoundSink {
  struct Tone {
    double freq_hz;
    double seconds;
  };
  std::vector<Tone> tones;
  void Tone(double freq_hz, double seconds) override { tones.push_back({freq_hz, seconds}); }
};

class TempDrive {
 public:
  TempDrive() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qel_test.XXXXXX").string();
    root_ = mkdtemp(pattern.data()) ? pattern : std::string();
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
    setting_ = "C=" + root_.string();
  }
  ~TempDrive() {
    std::error_code ignored;
    std::filesystem::current_path(old_cwd_, ignored);
    std::filesystem::remove_all(root_, ignored);
  }
  const std::filesystem::path& root() const { return root_; }
  const char* setting() const { return setting_.c_str(); }

 private:
  std::filesystem::path root_;
  std::filesystem::path old_cwd_;
  std::string setting_;
};

// Starts on 20 December 2026 at 10:00 unless told otherwise.
struct TestMachine {
  explicit TestMachine(Adapter adapter = Adapter::kEga,
                       LocalTime start = {2026, 12, 20, 10LL * 3600 * 1'000'000})
      : clock(start), console(clock), speaker(sink, clock), dos(drive.setting()),
        pc(clock, console, speaker, dos, adapter) {}

  TempDrive drive;
  VirtualClock clock;
  ScriptedConsole console;
  RecordingSink sink;
  Speaker speaker;
  Dos dos;
  Pc pc;
};

}  // namespace qel::testing_support
