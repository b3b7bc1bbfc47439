// QELBASE, the launcher.

#include <cstdlib>
#include <memory>

#include "launcher/launcher.h"
#include "platform/plain_console.h"

namespace {

class TerminalScreen final : public qel::LauncherScreen {
 public:
  bool CursorBelowRow1() override {
    const std::optional<int> row = qel::QueryCursorRow(300);
    return row && *row > 1;
  }
  void ShowErrorLine() override {
    qel::WriteAtHidden(25, 10, 14, 4, qel::kLauncherErrorLine);
  }
};

}  // namespace

int main() {
  std::unique_ptr<qel::Clock> clock = qel::ClockFromSetting(std::getenv("QEL_CLOCK"));
  std::unique_ptr<qel::SoundSink> sink = qel::SoundSinkFromSetting(std::getenv("QEL_SOUND"));
  qel::Speaker speaker(*sink, *clock);
  qel::Dos dos(std::getenv("QEL_DRIVES"));
  TerminalScreen screen;
  qel::Launcher launcher{dos, *clock, speaker, screen, 0, {}};
  const int code = qel::RunLauncher(launcher);
  qel::RestorePlainConsole();
  return code;
}
