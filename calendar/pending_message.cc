#include "calendar/pending_message.h"

#include "screenlib/color/color_tables.h"
#include "screenlib/input/prompts.h"

namespace qel {

namespace {

constexpr double kMessageAlarm = 2.0;

}  // namespace

void ShowPendingMessage(CalendarRun& run, int16_t row) {
  if (run.pending_message.empty()) return;
  int16_t width = 80;
  int16_t upper = 0;
  FlashMessage(run.pc, run.screen, run.timing, width, run.pending_message, row, upper, kMessageAlarm,
               Color::kError);
  run.pending_message.clear();
}

}  // namespace qel
