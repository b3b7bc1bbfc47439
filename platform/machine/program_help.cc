#include "platform/machine/program_help.h"

#include <cstdio>

#ifndef QEL_VERSION
#error "the build defines QEL_VERSION"
#endif

namespace qel {
namespace {

// The settings, as the README's table has them.
constexpr std::string_view kSettings =
    "Settings (none needs to be set): environment variables, or NAME=VALUE lines in\n"
    "$XDG_CONFIG_HOME/qel/settings (default ~/.config/qel/settings); the environment wins.\n"
    "  COMSPEC     the command interpreter, given each command as $COMSPEC -c ...;\n"
    "              a POSIX shell (default /bin/sh)\n"
    "  QEL_DRIVES  DOS drives mapped to host directories, as C=/;D=/mnt/data (default C=/)\n"
    "  QEL_SOUND   device, wav:FILE, bell or off (default: the sound device if one\n"
    "              opens, else the terminal bell)\n"
    "  QEL_CLOCK   YYYY-MM-DDTHH:MM:SS: a virtual clock starting there that moves only\n"
    "              while a program waits, for tests (default: the system clock)\n"
    "  QEL_VIDEO   EGA, CGA or MONO: the video adapter (default: chosen from the terminal)\n"
    "  QEL_COM2    the host device of the serial port COM2, where the scanner's modem\n"
    "              is (default /dev/ttyS1); raw, 8N1, no flow control\n"
    "  QEL_COM2_SPEED  the speed of COM2 in bits per second (default 2400)\n"
    "  QEL_SCREENSHOTS  a directory: on SIGUSR1 the shown screen is saved there as\n"
    "              PROGRAM-NNN.BIN (4000 bytes of character and attribute) and\n"
    "              PROGRAM-NNN.PAL (the 16 palette registers)\n"
    "  QEL_ALERT_MINUTES  minutes 0-1440 before a timed reminder's time (HH:MM in\n"
    "              columns 10-14) that it alerts, or off (default 0)\n"
    "  QEL_NOTIFY  a program each alert also runs with the reminder's line as its one\n"
    "              argument, without a shell (such as notify-send; default none)\n"
    "  QEL_LOG     on, off or a file: each failed save or load of the calendar's and the\n"
    "              menu's files adds a line with the path and the host's reason to the\n"
    "              file (on: $XDG_STATE_HOME/qel/log, default ~/.local/state/qel/log;\n"
    "              default off)\n";

}  // namespace

std::string VersionText(std::string_view program_name) {
  return std::string(program_name) + " (QEL desktop suite) " QEL_VERSION "\n";
}

std::string HelpText(const ProgramHelp& help) {
  std::string text = "usage: ";
  text += help.usage;
  text += '\n';
  text += kSettings;
  text += "\nSee man ";
  text += help.name;
  text += " for the keys and files.\n";
  return text;
}

std::optional<int> AnswerHelpOrVersion(const ProgramHelp& help, const std::vector<std::string>& args) {
  if (args.size() != 1 || (args[0] != "--help" && args[0] != "--version")) return std::nullopt;
  const std::string text = args[0] == "--help" ? HelpText(help) : VersionText(help.name);
  std::fputs(text.c_str(), stdout);
  return 0;
}

}  // namespace qel
