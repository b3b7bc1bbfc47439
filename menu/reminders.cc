#include "menu/reminders.h"

#include <string>

#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "common/reminder_match.h"
#include "screenlib/sound/sounds.h"
#include "screenlib/input/text_cursor.h"

namespace qel {

namespace {

constexpr size_t kShownLength = 78;
constexpr int16_t kMoreColumn = 72;
constexpr double kMoreAlarmSetting = 2.0;

bool ReadReminderFile(const Dos& dos, const Shell& shell, std::string& bytes) {
  return dos.ReadWhole(shell.MenuPath + "\\" + shell.ReminderFileName, bytes) == kDosOk;
}

}  // namespace

void CollectReminders(const Dos& dos, Shell& shell, const MenuScreen& menu) {
  shell.Reminders = {};
  shell.ReminderCount = 0;
  std::string bytes;
  if (!ReadReminderFile(dos, shell, bytes)) {
    shell.ReminderFileName = std::string(kCalendarReminderFile);
    if (!ReadReminderFile(dos, shell, bytes)) return;
  }
  for (std::string& line : RemindersOfDay(std::move(bytes), menu.TodayName, menu.TodayText, kReminderSlots)) {
    shell.Reminders[shell.ReminderCount++] = std::move(line);
  }
}

void DrawReminders(Pc& pc, const ScreenState& state, const Shell& shell) {
  SelectColor(pc, state, kColorFooter);
  int row = shell.DisplayCount + 1;
  int shown = 0;
  for (; shown < shell.ReminderCount && row <= state.ScreenHeight; ++shown, ++row) {
    HideCursorAt(pc, row, 1);
    pc.video.Write(std::string(80, ' '));
    HideCursorAt(pc, row, 2);
    pc.video.Write(std::string_view(shell.Reminders[shown]).substr(0, kShownLength));
  }
  if (shown == shell.ReminderCount) return;
  Alarm(pc, kMoreAlarmSetting);
  SelectColor(pc, state, kColorError);
  HideCursorAt(pc, shell.DisplayCount, kMoreColumn);
  pc.video.Write(" <MORE> ");
}

}  // namespace qel
