// QELBASE, the launcher.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "launcher/launcher.h"
#include "platform/machine/machine.h"
#include "platform/terminal/plain_console.h"
#include "platform/machine/program_help.h"
#include "platform/terminal/terminal_session.h"
#include "platform/machine/settings.h"

namespace {

// The terminal as the launcher leaves it between the commands and QELMENU:
// from the cursor query or the error line on, keys are not echoed over its
// screen and wait for the menu shell; the session gives the terminal back
// before QELMENU starts, and on every other way out. With neither (no
// command ran, nothing failed) the terminal is not taken at all.
class TerminalScreen final : public qel::LauncherScreen, public qel::TerminalHandover {
 public:
  TerminalScreen() : tty_(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)) {}
  ~TerminalScreen() override {
    session_.reset();
    if (tty_ >= 0) close(tty_);
  }
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  bool CursorBelowRow1() override {
    if (!Quiet()) return false;
    const std::optional<int> row = qel::QueryCursorRow(tty_, 300);
    return row && *row > 1;
  }
  void ShowErrorLine() override {
    Quiet();
    qel::WriteAtHidden(25, 10, 14, 4, qel::kLauncherErrorLine);
  }
  void Release() override {
    if (session_) session_->Release();
  }
  void Reclaim() override {
    if (session_) session_->Reclaim();
  }

 private:
  // False when there is no terminal to hold.
  bool Quiet() {
    if (!session_ && tty_ >= 0) session_ = qel::TerminalSession::Open(tty_, tty_, qel::SessionMode::kQuiet);
    return session_ != nullptr;
  }

  int tty_;
  std::unique_ptr<qel::TerminalSession> session_;
};

constexpr qel::ProgramHelp kLauncherHelp = {
    "qelbase",
    "qelbase    the launcher, started by qelmenu from the menu directory: runs the chosen\n"
    "                  entry's commands from QELPASS.DAT there, then starts qelmenu again\n"
    "       qelbase --help | --version"};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const std::optional<int> status = qel::AnswerHelpOrVersion(kLauncherHelp, args)) return *status;
  // The menu shell tells the file's unusable lines: it starts before and after every launcher.
  qel::LoadSettings("qelbase", qel::SettingsProblems::kQuiet);
  if (!qel::HasTerminal("qelbase")) return qel::kNoMachineExitCode;
  std::unique_ptr<qel::Clock> clock = qel::ClockFromSetting(qel::Setting("QEL_CLOCK"));
  std::unique_ptr<qel::SoundSink> sink = qel::SoundSinkFromSetting(qel::Setting("QEL_SOUND"));
  qel::Speaker speaker(*sink, *clock);
  qel::Dos dos(qel::Setting("QEL_DRIVES"));
  TerminalScreen screen;
  dos.set_terminal(&screen);
  qel::Launcher launcher{dos, *clock, speaker, screen, 0, {}};
  const int code = qel::RunLauncher(launcher);
  qel::RestorePlainConsole();
  return code;
}
