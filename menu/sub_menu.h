#pragma once
// The files of sub-menus: a sub-menu entry ("[MENU]" in command 1) names the
// select file by the key in command 2 and the display file by the key in
// command 3; "." is the main menu, "_" the blank templates. Missing files
// are made from the templates QELMENU_.SEL and QELMENU_.DAT.

#include <string>
#include <string_view>

#include "menu/shell_state.h"
#include "platform/dos/dos.h"

namespace qel {

// What command 1 of a sub-menu entry holds.
inline constexpr std::string_view kSubMenuMark = "[MENU]";

// Command 1 holds "[MENU]" in any letter case.
bool IsSubMenuEntry(const MenuEntry& entry);

// The key a sub-menu's file is named by: the first character of command 2 or
// 3 (the rest is ignored), a letter in upper case. 0 when it cannot be part
// of a DOS file name in the menu directory: no character, a blank, a control
// character, a path separator or one of " * + , : ; < = > ? [ ] | and "."
// (which stays as the main menu's key).
char MenuFileKey(std::string_view command);

// "QELMENU" + key + ".SEL" / ".DAT"; "QELMENU.SEL" / "QELMENU.DAT" for ".".
// Pre: key is a MenuFileKey result other than 0.
std::string SelectFileNameOf(char key);
std::string DisplayFileNameOf(char key);

// The file side of OpenSubMenu for a sub-menu entry: empty keys become "_"
// (and the select file is saved), the menu directory is made current, and a
// missing select or display file is made from its template, which leaves
// "[ name file created! ]" in PendingMessage.
// True: SelectFileName and DisplayFileName name the sub-menu, LoadState is 2,
// and the caller goes on with RedrawMode 0, clears the screen and runs
// LoadMenu. False: a key is not valid, the menu directory cannot be made
// current, or a file and its template are both missing (or the template
// cannot be read, or the new file cannot be written). The menu in memory and
// its file names then stay as they were, so that no later save writes this
// menu into another menu's files, and PendingMessage says why.
// Pre: 0 <= entry < kEntryCount and IsSubMenuEntry(shell.entries[entry]).
bool OpenSubMenuFiles(Dos& dos, Shell& shell, int entry);

}  // namespace qel
