#pragma once
// The settings: the QEL_ variables of the virtual PC and of the alerts, and
// COMSPEC. Each is taken from the environment, else from the settings file
// $XDG_CONFIG_HOME/qel/settings (~/.config/qel/settings when that is unset),
// lines of NAME=VALUE read once when the program starts.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// Every name the settings file may set.
inline constexpr std::array<std::string_view, 13> kSettingNames = {
    "COMSPEC",           // the command interpreter
    "QEL_DRIVES",        // drive letters on host directories
    "QEL_SOUND",         // the speaker's sound sink
    "QEL_CLOCK",         // a virtual clock's start
    "QEL_VIDEO",         // the adapter
    "QEL_COM2",          // the serial port's host device
    "QEL_COM2_SPEED",    // its speed
    "QEL_SCREENSHOTS",   // where SIGUSR1 saves the screen
    "QEL_ALERT_MINUTES", // how long before a reminder's time it alerts, or off
    "QEL_NOTIFY",        // the program each alert also runs
    "QEL_SYNC_DIR",      // the vdir the schedule is kept in step with
    "QEL_SYNC_COMMAND",  // what runs around a sync
    "QEL_LOG",           // the diagnostic log of failed saves and loads
};

// One line of the file as read: a setting, or why it cannot be used.
struct SettingLine {
  int number = 0;  // 1-based
  std::string name;
  std::string value;
  std::string problem;  // empty for a usable line
};

// The lines of a settings file that set something or cannot be used, in
// file order. Blank lines and lines starting with "#" set nothing; blanks
// around the name and the value go, and so do one pair of quotes around the
// value; a CR before the line end is dropped.
std::vector<SettingLine> ReadSettingLines(std::string_view text);

// Where the settings file is: $XDG_CONFIG_HOME/qel/settings when it is set
// to an absolute path, else $HOME/.config/qel/settings; "" with neither.
std::string SettingsFilePath(const char* xdg_config_home, const char* home);

// Where a file the programs keep between runs is: $XDG_STATE_HOME/qel/NAME
// when that is set to an absolute path, else $HOME/.local/state/qel/NAME;
// "" with neither.
std::string StateFilePath(std::string_view name, const char* xdg_state_home, const char* home);

// Whether a program tells the file's unusable lines on standard error.
enum class SettingsProblems { kTold, kQuiet };

// Reads the settings file, once, before anything asks for a setting (a
// missing file sets nothing). Told: each unusable line as
// "PROGRAM: FILE:LINE: why", before the screen starts.
void LoadSettings(std::string_view program_name, SettingsProblems problems = SettingsProblems::kTold);

// The setting's value: the environment's, else the settings file's, else
// nullptr. The pointer stays good for the rest of the run.
const char* Setting(const char* name);

// "FILE:LINE" when the value in force comes from the settings file, ""
// when it comes from the environment or nowhere.
std::string SettingOrigin(const char* name);

// Tells on standard error a setting that cannot be used, as
// "PROGRAM: problem"; the problem starts with the setting's name, and a
// value from the file is told with its place, "PROGRAM: FILE:LINE: problem".
void TellSettingProblem(std::string_view program_name, const std::string& problem);

}  // namespace qel
