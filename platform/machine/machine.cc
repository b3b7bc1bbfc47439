#include "platform/machine/machine.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "platform/terminal/video_choice.h"
#include "platform/machine/diagnostic_log.h"
#include "platform/machine/settings.h"

namespace qel {

Machine::Machine(std::unique_ptr<Clock> clock_in, std::unique_ptr<SoundSink> sink_in, Dos dos_in,
                 std::unique_ptr<TerminalConsole> console_in, Adapter adapter)
    : clock(std::move(clock_in)),
      sink(std::move(sink_in)),
      speaker(*sink, *clock),
      dos(std::move(dos_in)),
      console(std::move(console_in)),
      pc(*clock, *console, speaker, dos, adapter) {
  // Terminals report the mouse.
  pc.mouse.set_installed(true);
  dos.set_terminal(console.get());
}

bool HasTerminal(std::string_view program_name) {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return true;
  std::fprintf(stderr, "%.*s: needs a terminal: standard input and output must both be one\n",
               static_cast<int>(program_name.size()), program_name.data());
  return false;
}

std::unique_ptr<Machine> StartMachine(std::string_view program_name) {
  const std::string name(program_name);
  if (!HasTerminal(program_name)) return nullptr;
  LoadSettings(program_name);
  std::string clock_problem, sound_problem;
  std::unique_ptr<Clock> clock = ClockFromSetting(Setting("QEL_CLOCK"), &clock_problem);
  std::unique_ptr<SoundSink> sink = SoundSinkFromSetting(Setting("QEL_SOUND"), &sound_problem);
  Dos dos(Setting("QEL_DRIVES"));
  std::string serial_problem;
  SerialSettings serial = SerialSettingsFrom(Setting("QEL_COM2"), Setting("QEL_COM2_SPEED"), serial_problem);
  std::string log_problem;
  KeepDiagnosticLog(program_name, DiagnosticLogPath(Setting("QEL_LOG"), std::getenv("XDG_STATE_HOME"),
                                                    std::getenv("HOME"), log_problem));
  for (const std::string* problem : std::initializer_list<const std::string*>{
           &clock_problem, &sound_problem, &dos.setting_problem(), &serial_problem, &log_problem}) {
    if (!problem->empty()) TellSettingProblem(program_name, *problem);
  }
  std::unique_ptr<TerminalConsole> console = TerminalConsole::Open(STDIN_FILENO, STDOUT_FILENO);
  if (console == nullptr) {
    std::fprintf(stderr, "%s: cannot set up the terminal: %s\n", name.c_str(), std::strerror(errno));
    return nullptr;
  }
  auto machine = std::make_unique<Machine>(std::move(clock), std::move(sink), std::move(dos), std::move(console),
                                           AdapterForThisTerminal());
  machine->pc.serial.set_settings(std::move(serial));
  return machine;
}

}  // namespace qel
