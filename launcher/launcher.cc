/*
 * Makes one pass between two runs of the menu shell: it clears the screen, reads seven items, runs
 * the last three as commands, returns to the path in the first and replaces itself with QELMENU.
 * Failures after the CLS do not stop the pass; they gather in ErrorFlag, which is looked at once,
 * just before the replacement. The hand-off file is read before any command runs, since a command
 * may change the current directory it is looked up in.
 */
#include "launcher/launcher.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "common/alarm_tones.h"
#include "common/text_reader.h"
#include "platform/dos/command_interpreter.h"
#include "platform/dos/program_exec.h"
#include "platform/machine/settings.h"

namespace qel {

void PlayLauncherAlarm(Clock& clock, Speaker& speaker) {
  for (const AlarmTone& tone : kAlarmTones) speaker.Play(tone.freq_hz, tone.ticks);
  TimerReader timer(clock);
  const double start = timer.Read();
  while (ElapsedSince(start, timer.Read()) <= 2.0) {
  }
}

int ReadHandOffItemBytes(std::string bytes, std::array<std::string, 7>& items) {
  TextReader reader(std::move(bytes));
  for (std::string& item : items) {
    if (const int err = reader.ReadItem(item); err != kDosOk) {
      item.clear();
      return err;
    }
  }
  return kDosOk;
}

void ReadHandOffItems(Launcher& launcher) {
  // Its three lines are all the launcher reads of it.
  constexpr size_t kHandOffLines = 3;
  std::string bytes;
  bool cut = false;
  // Items read before a failure stay filled, so RunLauncher still acts on them.
  if (launcher.dos.ReadLines("QELPASS.DAT", kHandOffLines, kRecordLimit, bytes, cut) != kDosOk ||
      ReadHandOffItemBytes(std::move(bytes), launcher.items) != kDosOk) {
    launcher.ErrorFlag = 1;
  }
}

int RunLauncher(Launcher& launcher) {
  Dos& dos = launcher.dos;
  // The CLS also proves that the command interpreter can run; if it cannot, QELMENU is not started
  // either.
  if (const int err = RunCommand(dos, "CLS"); err != kDosOk) {
    const char* comspec = Setting("COMSPEC");
    std::fprintf(stderr, "qelbase: %s (the command interpreter)\n",
                 FileProblem(comspec && *comspec ? comspec : "/bin/sh", err).c_str());
    return 1;
  }

  ReadHandOffItems(launcher);
  bool ran = false;
  for (size_t i = 4; i < 7; ++i) {
    if (launcher.items[i].empty()) continue;
    ran = true;
    if (RunCommand(dos, launcher.items[i]) != kDosOk) launcher.ErrorFlag = 1;
  }
  // Only a command writes on the screen after the CLS: with none run, the
  // cursor is where the CLS left it and the terminal is not asked.
  if (ran && launcher.screen.CursorBelowRow1()) PlayLauncherAlarm(launcher.clock, launcher.speaker);

  const std::string& menu_path = launcher.items[0];
  if (!menu_path.empty()) {
    // "c:\menu" gives drive C. A path that does not begin with a letter sets the flag, but the
    // directory change is tried all the same. The cast is needed because toupper is undefined for
    // negative char values.
    const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(menu_path[0])));
    if (drive < 'A' || drive > 'Z' || dos.SetCurrentDrive(drive) != kDosOk) launcher.ErrorFlag = 1;
    if (dos.ChangeDirectory(menu_path) != kDosOk) launcher.ErrorFlag = 1;
  }
  if (launcher.ErrorFlag == 1) {
    launcher.screen.ShowErrorLine();
    PlayLauncherAlarm(launcher.clock, launcher.speaker);
  }

  // Comes back only on failure, so the alarm and exit code 1 belong to that case.
  ReplaceProgram(dos, dos.CurrentDirectory(), "QELMENU");
  PlayLauncherAlarm(launcher.clock, launcher.speaker);
  return 1;
}

}  // namespace qel
