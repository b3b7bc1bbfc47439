#pragma once
// A whole virtual PC on the scripted console, for screen tests: a virtual
// clock, a recording sound sink and drive C: at a fresh temporary
// directory, which is also the current directory while the machine lives.

#include <filesystem>
#include <string>

#include "platform/machine/pc.h"
#include "platform/machine/scripted_console.h"
#include "tests/support/recording_sink.h"
#include "tests/support/temp_dir.h"

namespace qel::testing_support {

// Drive C: at a fresh temporary directory, the current directory while the
// drive lives.
class TempDrive {
 public:
  TempDrive() : setting_("C=" + dir_.path().string()) { std::filesystem::current_path(dir_.path()); }
  const std::filesystem::path& root() const { return dir_.path(); }
  const char* setting() const { return setting_.c_str(); }

 private:
  TempDir dir_;
  KeepWorkingDirectory cwd_;  // put back before the directory goes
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
