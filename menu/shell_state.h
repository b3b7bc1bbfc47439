#pragma once
// The menu shell's state for one run: where the menu directory is, which
// menu is shown, the select file and the display file in memory, and the
// message the menu screen flashes on its next pass. `main` makes one Shell
// and passes it by reference.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace qel {

// Neither "KEY" in any letter case nor a leading "<": the select-file reader
// would take the banner line for the key line or drop it.
inline constexpr std::string_view kMenuBanner = "QelMenu Version 5.9  menu shell of the QEL desktop";

inline constexpr int kEntryCount = 51;        // entries 0-50
inline constexpr int kNoEntry = 51;           // "chosen entry" when none is
inline constexpr int kDisplayRows = 25;       // display lines before the end marker
inline constexpr int kDisplaySlots = 50;      // display-file lines in all
inline constexpr int kSelectSlots = 101;      // slots 0-100

// SelectTable slots.
inline constexpr int kPathSlot = 0;           // first item of the first line, carried through
inline constexpr int kBannerSlot = 1;         // header lines 1-3; slot 1 filled means "file was read"
inline constexpr int kKeyLineSlot = 4;        // begins with "<KEY>"
inline constexpr int kFirstLabelSlot = 5;     // entry i's label is slot i + 5
inline constexpr int kEndMarkerSlot = 56;     // "<END>"
inline constexpr int kFirstTrailerSlot = 57;  // trailer lines up to slot 100

inline constexpr int kReminderSlots = 5;
inline constexpr std::string_view kMenuReminderFile = "QELMENU.SKD";      // preferred when it opens
inline constexpr std::string_view kCalendarReminderFile = "QELCLDR.SKD";  // the calendar's schedule

// The main menu's files.
inline constexpr char kMainSelectFile[] = "QELMENU.SEL";
inline constexpr char kMainDisplayFile[] = "QELMENU.DAT";

inline constexpr std::string_view kKeyLineMark = "<KEY>";
inline constexpr std::string_view kSelectEndMarker = "<END>";
inline constexpr std::string_view kDisplayEndMarker = "<*>";

// Values of Shell::LoadState.
inline constexpr int16_t kLoadFastStart = 0;  // the fast start found a key waiting
inline constexpr int16_t kLoadNormal = 1;
inline constexpr int16_t kLoadSubMenu = 2;  // a sub-menu has been opened in this run

// A menu file as a check read it just before its load (the sub-menu key's
// check, then LoadMenu's read).
struct CheckedRead {
  std::string dos_path;
  std::string directory;  // the current directory the path was read from
  size_t max_lines = 0;
  std::string bytes;
  bool cut = false;
  FileIdentity identity;
};

struct MenuEntry {
  std::string label;                    // "<A>", "<-_>": bracket, key(s), bracket, then anything
  std::array<std::string, 3> commands;  // command 1-3; a sub-menu entry holds "[MENU]" and its keys
};

struct Shell {
  std::string MenuPath;         // "C:\UTIL\MENU"; every menu file but the select file is opened below it
  std::string PathPart;         // "UTIL\MENU"; empty: the path definition is missing
  std::string SelectFileName;   // without directory, read from the current directory
  std::string DisplayFileName;  // without directory

  // Slots 0-4 and 56-100 as the file has them; entry i's label (slot i + 5)
  // lives in entries[i].label, so slots 5-55 stay empty.
  std::array<std::string, kSelectSlots> SelectTable;
  std::array<MenuEntry, kEntryCount> entries;
  std::array<std::string, kDisplaySlots + 1> DisplayLines;  // slot n is screen row n; slot 0 unused
  int16_t DisplayCount = 0;  // display lines before the end marker, at most 25

  std::string PendingMessage;  // flashed by the menu screen on its next pass, then emptied
  // The select or display file in memory did not read cleanly (more than
  // the format holds, no end marker, binary bytes): its next save keeps the
  // old file as NAME.BAK first.
  bool SelectFileUnclean = false;
  bool DisplayFileUnclean = false;
  // The select and display files as read or last written: a save replaces
  // only that file, never another program's since.
  FileIdentity SelectFileRead;
  FileIdentity DisplayFileRead;
  // What the sub-menu key's check read: the load of one of those files
  // takes its bytes while it is still the file read, and reads it again
  // otherwise.
  std::vector<CheckedRead> CheckedReads;
  // The directory of a QELPASS.DAT the start-up could not use; deleted with
  // the menu directory's at the end, so that it traps no later start.
  std::string IgnoredHandOffDir;

  // Today's reminders, collected by LoadMenu from the reminder file.
  std::array<std::string, kReminderSlots> Reminders;
  int16_t ReminderCount = 0;
  std::string ReminderFileName{kMenuReminderFile};
  int16_t LoadState = kLoadNormal;
  double SoundSetting = 2.0;
  std::string banner{kMenuBanner};
  int16_t ErrorCode = 0;  // last error trapped while a file was opened, read or written; 0 none

  // The bracket pair that marks keys on the current menu, one character or
  // empty, as the menu screen's draw finds it; the select-file save writes
  // it into the labels.
  std::string OpenBracket;
  std::string CloseBracket;
};

// LoadMenu's first step: the select table, the entries, the display lines
// and the reminders emptied before the files are read.
inline void EmptyMenu(Shell& shell) {
  shell.SelectTable = {};
  shell.entries = {};
  shell.DisplayLines = {};
  shell.Reminders = {};
  shell.ReminderCount = 0;
}

}  // namespace qel
