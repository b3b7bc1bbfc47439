#pragma once
// The scripted console with a watcher: `on_key` runs when a key arrives
// while the program waits, before the program reads it, so a test sees the
// screen the user saw then, or acts as a signal arriving then would.

#include <functional>

#include "platform/console.h"
#include "platform/scripted_console.h"

namespace qel::testing_support {

class WatchedConsole final : public Console {
 public:
  explicit WatchedConsole(ScriptedConsole& script) : script_(script) {}
  void Pump(Keyboard& keyboard, Mouse& mouse) override {
    const bool was_empty = keyboard.Empty();
    script_.Pump(keyboard, mouse);
    if (was_empty && !keyboard.Empty() && on_key) on_key();
  }
  void Present(const Video& video, const Mouse& mouse) override { script_.Present(video, mouse); }
  void Rest(Clock& clock, int64_t max_micros) override { script_.Rest(clock, max_micros); }

  std::function<void()> on_key;

 private:
  ScriptedConsole& script_;
};

}  // namespace qel::testing_support
