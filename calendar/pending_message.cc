/*
 * Flashes the message a routine left in the run and then empties it, so a later call with nothing
 * new returns at once.
 */
#include "calendar/pending_message.h"

#include "screenlib/color/color_tables.h"
#include "screenlib/input/prompts.h"

namespace qel {

namespace {

constexpr double kMessageAlarm = 2.0;

}  // namespace

void ShowPendingMessage(CalendarRun& run, int16_t row) {
  if (run.pending_message.empty()) return;
  FlashMessage(run.pc, run.screen, run.timing, {.message = run.pending_message, .row = row, .alarm = kMessageAlarm});
  run.pending_message.clear();
}

}  // namespace qel
