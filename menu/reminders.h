#pragma once
// The day's reminders under the menu picture: up to five lines of the
// schedule file (QELMENU.SKD, else the calendar's QELCLDR.SKD) in the menu
// directory, collected when a menu is loaded and drawn with the menu.

#include <functional>
#include <string>

#include "menu/menu_screen.h"
#include "menu/shell_state.h"
#include "platform/machine/pc.h"
#include "screenlib/screen/screen_values.h"

namespace qel {

// Reads the reminder file of the menu directory until five of today's
// reminders, the end marker or the end of the file. A missing QELMENU.SKD
// turns the name to QELCLDR.SKD for the rest of the run; no file, no
// reminders.
void CollectReminders(const Dos& dos, Shell& shell, const MenuScreen& menu);

// The reminder file's bytes, as CollectReminders reads them; false when
// there is none. `before_read`, when given, is called with the host path
// of each file just before it is read.
bool ReadReminderFile(const Dos& dos, Shell& shell, std::string& bytes,
                      const std::function<void(const std::string& host_path)>& before_read = nullptr);

// Today's reminders among the file's bytes, five at most, into the shell.
void TakeReminders(Shell& shell, const MenuScreen& menu, std::string bytes);

// From the row after the display lines, one reminder a row in the Footer
// prompts colour; those that do not fit sound the alarm and mark the
// picture's last line " <MORE> ".
void DrawReminders(Pc& pc, const ScreenState& state, const Shell& shell);

}  // namespace qel
