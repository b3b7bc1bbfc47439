#pragma once
// The scripted console with a watcher: `on_key` runs when a key arrives
// while the program waits, before the program reads it, so a test sees the
// screen the user saw then, or acts as a signal arriving then would;
// `on_present` runs at each frame the program presents.

#include <functional>

#include "platform/machine/console.h"
#include "platform/machine/pc.h"
#include "platform/machine/scripted_console.h"
#include "tests/support/recording_sink.h"
#include "tests/support/test_machine.h"

namespace qel::testing_support {

class WatchedConsole final : public Console {
 public:
  explicit WatchedConsole(ScriptedConsole& script) : script_(script) {}
  void Pump(Keyboard& keyboard, Mouse& mouse) override {
    const bool was_empty = keyboard.Empty();
    script_.Pump(keyboard, mouse);
    if (was_empty && !keyboard.Empty() && on_key) on_key();
  }
  void Present(const Video& video, const Mouse& mouse) override {
    script_.Present(video, mouse);
    if (on_present) on_present(video);
  }
  void Rest(Clock& clock, int64_t max_micros) override { script_.Rest(clock, max_micros); }

  std::function<void()> on_key;
  std::function<void(const Video&)> on_present;

 private:
  ScriptedConsole& script_;
};

// A whole virtual PC on the watched console, as TestMachine makes one on
// the scripted console: 20 December 2026 at 10:00 unless told otherwise,
// drive C: at a fresh temporary directory that is also the current
// directory.
struct WatchedMachine {
  explicit WatchedMachine(Adapter adapter = Adapter::kEga, LocalTime start = {2026, 12, 20, 10LL * 3600 * 1'000'000})
      : clock(start), pc{clock, console, speaker, dos, adapter} {}

  TempDrive drive;
  VirtualClock clock;
  ScriptedConsole script{clock};
  WatchedConsole console{script};
  RecordingSink sink;
  Speaker speaker{sink, clock};
  Dos dos{drive.setting()};
  Pc pc;
};

}  // namespace qel::testing_support
