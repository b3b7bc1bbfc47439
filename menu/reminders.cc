/*
 * Reads the day's reminders from a schedule file into the shell's slots and draws them below the
 * menu. The read tries the file name held in the shell and then the calendar's; the matching lines
 * replace the previous set. Drawing uses only that stored set, so it can be repeated without
 * reading the file again.
 */
#include "menu/reminders.h"

#include <string>

#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "common/reminder_match.h"
#include "screenlib/sound/sounds.h"
#include "screenlib/input/text_cursor.h"

namespace qel {

namespace {

// Text starts at column 2, so 78 characters end at column 79 and leave a blank column at each
// edge.
constexpr size_t kShownLength = 78;
constexpr int16_t kMoreColumn = 72;
constexpr double kMoreAlarmSetting = 2.0;

bool ReadNamedFile(const Dos& dos, const Shell& shell, std::string& bytes,
                   const std::function<void(const std::string&)>& before_read) {
  const std::string path = shell.MenuPath + "\\" + shell.ReminderFileName;
  if (!before_read) return dos.ReadWhole(path, bytes) == kDosOk;
  // Looked up once: a missing file is looked for in the whole directory.
  std::string host_path;
  if (dos.Resolve(path, host_path) != kDosOk) return false;
  before_read(host_path);
  return ReadHostFileWhole(host_path, bytes) == kDosOk;
}

}  // namespace

// The callback can run twice, when the first file is found but cannot be read; a caller that
// stores the path then keeps the later one.
bool ReadReminderFile(const Dos& dos, Shell& shell, std::string& bytes,
                      const std::function<void(const std::string& host_path)>& before_read) {
  if (ReadNamedFile(dos, shell, bytes, before_read)) return true;
  // Once the menu's own file was missing the calendar's is the one looked for.
  if (shell.ReminderFileName == kCalendarReminderFile) return false;
  shell.ReminderFileName = std::string(kCalendarReminderFile);
  return ReadNamedFile(dos, shell, bytes, before_read);
}

void TakeReminders(Shell& shell, const MenuScreen& menu, std::string bytes) {
  shell.Reminders = {};
  shell.ReminderCount = 0;
  for (std::string& line : RemindersOfDay(std::move(bytes), menu.TodayName, menu.TodayText, kReminderSlots)) {
    shell.Reminders[shell.ReminderCount++] = std::move(line);
  }
}

void CollectReminders(const Dos& dos, Shell& shell, const MenuScreen& menu) {
  std::string bytes;
  if (!ReadReminderFile(dos, shell, bytes)) bytes.clear();
  TakeReminders(shell, menu, std::move(bytes));
}

// With 22 display lines, a screen height of 25 and five reminders, rows 23 to 25 take three; two
// are left over, so the alarm sounds and the mark goes on row 22.
void DrawReminders(Pc& pc, const ScreenState& state, const Shell& shell) {
  SelectColor(pc, state, Color::kFooter);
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
  SelectColor(pc, state, Color::kError);
  HideCursorAt(pc, shell.DisplayCount, kMoreColumn);
  pc.video.Write(" <MORE> ");
}

}  // namespace qel
