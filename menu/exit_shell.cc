#include "menu/exit_shell.h"

#include "menu/hand_off.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/color/output_color.h"
#include "screenlib/input/prompts.h"
#include "screenlib/input/text_cursor.h"

namespace qel {
namespace {

constexpr int16_t kMessageRow = 24;
constexpr double kMessageAlarm = 2.0;
constexpr double kMessageSeconds = 5;

}  // namespace

void ExitShell(MenuRun& run) {
  Pc& pc = run.pc;
  DeleteHandOff(pc.dos, run.shell.MenuPath);
  if (!run.shell.IgnoredHandOffDir.empty()) DeleteHandOff(pc.dos, run.shell.IgnoredHandOffDir);
  SetTextColors(pc, 7, 0);
  pc.video.Clear();
  if (run.shell.PendingMessage.empty()) return;
  HideCursorAt(pc, 2, 1);
  FlashMessage(pc, run.screen, run.timing,
               {.message = run.shell.PendingMessage, .row = kMessageRow, .alarm = kMessageAlarm});
  WaitSeconds(pc, run.timing, kMessageSeconds);
}

}  // namespace qel
