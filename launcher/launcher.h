#pragma once
// QELBASE: runs the commands the menu shell handed over in QELPASS.DAT,
// returns to the menu directory and starts QELMENU in its own place.

#include <array>
#include <string>

#include "platform/devices/clock.h"
#include "platform/dos/dos.h"
#include "platform/sound/speaker.h"

namespace qel {

// What the launcher asks of the terminal it runs on; the real one is the
// plain console, tests put a recording one in.
class LauncherScreen {
 public:
  virtual ~LauncherScreen() = default;
  // Whether something was written on the screen since the CLS: the cursor
  // has left row 1. No answer counts as nothing written.
  virtual bool CursorBelowRow1() = 0;
  virtual void ShowErrorLine() = 0;
};

struct Launcher {
  Dos& dos;
  Clock& clock;
  Speaker& speaker;
  LauncherScreen& screen;
  int ErrorFlag = 0;
  std::array<std::string, 7> items;  // from QELPASS.DAT
};

inline constexpr char kLauncherErrorLine[] = "< Invalid Command, Path or 'COMMAND.COM' not found! > ";

// The launcher's single pass. Returns only when QELMENU could not be
// started (or the command interpreter could not run at all): the exit code.
int RunLauncher(Launcher& launcher);

// Reads the seven items of QELPASS.DAT in the current directory; each
// failure sets ErrorFlag, and items not read stay empty.
void ReadHandOffItems(Launcher& launcher);
// The seven items from the file's bytes: kDosOk, or the error of the read
// that failed, whose item is emptied (those after it are left alone).
int ReadHandOffItemBytes(std::string bytes, std::array<std::string, 7>& items);

// The ten tones, then a pause of more than 2 seconds on the clock, which
// also holds across midnight.
void PlayLauncherAlarm(Clock& clock, Speaker& speaker);

}  // namespace qel
