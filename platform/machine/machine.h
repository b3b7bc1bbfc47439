#pragma once
// A whole virtual PC on the real terminal, as a program's main starts it:
// the clock (QEL_CLOCK), the speaker and its sound sink (QEL_SOUND), DOS
// (QEL_DRIVES), COM2 (QEL_COM2, QEL_COM2_SPEED), the terminal console, and the adapter this terminal makes
// (QEL_VIDEO or what the terminal is, see video_choice.h), and the
// diagnostic log (QEL_LOG); the settings file is read first when the
// program has not read it yet.

#include <memory>
#include <string_view>

#include "platform/devices/clock.h"
#include "platform/dos/dos.h"
#include "platform/machine/pc.h"
#include "platform/sound/speaker.h"
#include "platform/terminal/terminal_console.h"

namespace qel {

struct Machine {
  Machine(std::unique_ptr<Clock> clock, std::unique_ptr<SoundSink> sink, Dos dos,
          std::unique_ptr<TerminalConsole> console, Adapter adapter);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  std::unique_ptr<Clock> clock;
  std::unique_ptr<SoundSink> sink;
  Speaker speaker;
  Dos dos;
  std::unique_ptr<TerminalConsole> console;  // restores the terminal when the machine ends
  Pc pc;
};

// Exit status of a program that could not start its machine.
inline constexpr int kNoMachineExitCode = 1;

// True when standard input and output are both a terminal; otherwise
// false after one line on stderr naming the program.
bool HasTerminal(std::string_view program_name);

// Builds the machine and takes the terminal over. A setting it cannot use
// (QEL_CLOCK, QEL_SOUND, QEL_DRIVES, QEL_LOG) is told on stderr before the screen
// starts. nullptr, after
// one line on stderr naming the program, when standard input or output is
// no terminal or the terminal cannot be set up.
std::unique_ptr<Machine> StartMachine(std::string_view program_name);

}  // namespace qel
