#include "screenlib/alerts/alerts.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/terminal/cp437.h"
#include "platform/dos/detached_program.h"
#include "platform/machine/settings.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/input/prompts.h"

namespace qel {

namespace {

constexpr int16_t kAlertRow = 25;
constexpr double kAlertAlarm = 2.0;

// Row 25 of the page written to, as it was before an alert covered it.
using RowCells = std::array<uint8_t, kColumns * 2>;

RowCells SaveRow(const Video& video, int row) {
  RowCells cells;
  const PageMemory& page = video.page(video.output_page());
  std::copy_n(page.begin() + CellOffset(row, 1), cells.size(), cells.begin());
  return cells;
}

void RestoreRow(Video& video, int row, const RowCells& cells) {
  std::copy(cells.begin(), cells.end(), video.page(video.output_page()).begin() + CellOffset(row, 1));
}

void Flash(Pc& pc, ScreenState& state, TimingState& timing, std::string_view message) {
  const RowCells under = SaveRow(pc.video, kAlertRow);
  FlashMessage(pc, state, timing, {.message = message, .row = kAlertRow, .alarm = kAlertAlarm});
  RestoreRow(pc.video, kAlertRow, under);
}

}  // namespace

AlertState AlertStateFromSettings(std::string& problem) {
  AlertState alerts;
  alerts.setting = AlertSettingFrom(Setting("QEL_ALERT_MINUTES"), problem);
  const char* notify = Setting("QEL_NOTIFY");
  alerts.notify = notify != nullptr ? notify : "";
  alerts.marks = AlertMarks(AlertMarksPath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")));
  return alerts;
}

std::vector<TimedReminder> TakeDueAlerts(AlertState& alerts, const LocalTime& now, AlertWay way) {
  std::vector<TimedReminder> due;
  if (!alerts.setting.on) return due;
  const int64_t now_minute = EpochMinute(now);
  for (const TimedReminder& reminder : alerts.timed) {
    if (IsDue(reminder, now_minute) && alerts.marks.Take(reminder, way)) due.push_back(reminder);
  }
  return due;
}

int NotifyDueAlerts(AlertState& alerts, const LocalTime& now) {
  if (alerts.notify.empty()) return 0;
  int failure = 0;
  for (const TimedReminder& reminder : TakeDueAlerts(alerts, now, AlertWay::kDesktop)) {
    if (const int err = StartDetached(alerts.notify, {TextToUtf8(reminder.line)}); err != 0) failure = err;
  }
  return failure;
}

bool GiveDueAlerts(Pc& pc, ScreenState& state, TimingState& timing, AlertState& alerts, const LocalTime& now,
                   bool screen_shown) {
  if (const int err = NotifyDueAlerts(alerts, now); err != 0 && !alerts.notify_failure_told) {
    alerts.notify_error = err;
  }
  if (!screen_shown) return false;
  bool flashed = false;
  if (alerts.notify_error != 0) {
    alerts.notify_failure_told = true;
    Flash(pc, state, timing, "< QEL_NOTIFY " + alerts.notify + ": " + std::strerror(alerts.notify_error) + " >");
    alerts.notify_error = 0;
    flashed = true;
  }
  for (const TimedReminder& reminder : TakeDueAlerts(alerts, now, AlertWay::kScreen)) {
    Flash(pc, state, timing, reminder.line);
    flashed = true;
  }
  return flashed;
}

bool EverySecond::Due(const LocalTime& now) {
  const int64_t second = EpochMicros(now) / 1'000'000;
  if (second == second_) return false;
  second_ = second;
  return true;
}

}  // namespace qel
