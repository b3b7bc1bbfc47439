#include "menu/sub_menu.h"

#include "menu/display_file.h"
#include "menu/menu_file_io.h"
#include "menu/path_definition.h"
#include "menu/select_file.h"
#include "common/text_case.h"

namespace qel {
namespace {

constexpr char kMainMenuKey = '.';
constexpr char kTemplateKey = '_';
constexpr std::string_view kNotInFileNames = " \"*+,./:;<=>?[\\]|";

std::string MenuFileName(char key, std::string_view extension) {
  return std::string("QELMENU") + (key == kMainMenuKey ? "" : std::string(1, key)) + std::string(extension);
}

// A template read into a copy of the shell, so that the menu in memory is
// left alone; false, with the message, when it is missing or unusable.
bool ReadTemplate(Dos& dos, Shell& shell, const std::string& path, const std::string& name, size_t max_lines,
                  int (*parse)(std::string, Shell&), Shell& made) {
  std::string bytes;
  if (ReadMenuFile(dos, shell, path, max_lines, bytes) != kDosOk) {
    shell.PendingMessage += "[ " + name + " not available! ]";
    return false;
  }
  made = shell;
  if (const int err = parse(std::move(bytes), made); err != kDosOk) {
    shell.ErrorCode = static_cast<int16_t>(err);
    shell.PendingMessage += "[ " + name + " file corrupt! ]";
    return false;
  }
  return true;
}

// A missing select file made from QELMENU_.SEL with the current path
// definition.
bool CreateSelectFile(Dos& dos, Shell& shell, const std::string& name) {
  const std::string template_name = SelectFileNameOf(kTemplateKey);
  Shell made;
  if (!ReadTemplate(dos, shell, template_name, template_name, kSelectFileLines, ReadSelectTemplate, made)) return false;
  // Made only where there is none: one another program made meanwhile stays.
  FileIdentity none;
  if (RewriteReadFile(dos, shell, name, name, SelectFileBytes(made), none) != kDosOk) return false;
  shell.PendingMessage += "[ " + name + " file created! ]";
  return true;
}

// A missing display file made from QELMENU_.DAT, the menu's key stamped
// into its title.
bool CreateDisplayFile(Dos& dos, Shell& shell, const std::string& name) {
  const std::string template_name = DisplayFileNameOf(kTemplateKey);
  Shell made;
  if (!ReadTemplate(dos, shell, shell.MenuPath + "\\" + template_name, template_name, kDisplayFileLines,
                    ReadDisplayTemplate, made)) {
    return false;
  }
  made.DisplayFileName = name;
  StampMenuKey(made);
  FileIdentity none;
  if (RewriteReadFile(dos, shell, DisplayFilePath(made), name, DisplayFileBytes(made), none) != kDosOk) return false;
  shell.PendingMessage += " [ " + name + " file created! ]";
  return true;
}

// Whether the file can be opened (read as its load reads it, which then
// takes these bytes), or else is made from its template. Only a missing
// file is made: one that is there but cannot be read is the user's, and is
// never written over.
bool OpensOrIsMade(Dos& dos, Shell& shell, const std::string& path, const std::string& name, size_t max_lines,
                   bool (*make)(Dos&, Shell&, const std::string&)) {
  const int err = CheckMenuFile(dos, shell, path, max_lines);
  if (err == kDosOk) return true;
  if (err == kDosFileNotFound) return make(dos, shell, name);
  shell.PendingMessage += "[ " + name + " cannot be read! ]";
  return false;
}

}  // namespace

bool IsSubMenuEntry(const MenuEntry& entry) {
  return UpperCase(entry.commands[0]).find(kSubMenuMark) != std::string::npos;
}

char MenuFileKey(std::string_view command) {
  if (command.empty()) return 0;
  const char key = command[0];
  if (key == kMainMenuKey) return key;
  if (key >= 'a' && key <= 'z') return UpperCase(command.substr(0, 1))[0];
  const auto code = static_cast<unsigned char>(key);
  if (code < 0x20 || code == 0x7F || kNotInFileNames.find(key) != std::string_view::npos) return 0;
  return key;
}

std::string SelectFileNameOf(char key) { return MenuFileName(key, ".SEL"); }
std::string DisplayFileNameOf(char key) { return MenuFileName(key, ".DAT"); }

bool OpenSubMenuFiles(Dos& dos, Shell& shell, int entry) {
  shell.CheckedReads.clear();
  MenuEntry& menu = shell.entries[entry];
  bool keys_filled = false;
  for (std::string* key : {&menu.commands[1], &menu.commands[2]}) {
    if (key->empty()) {
      *key = std::string(1, kTemplateKey);
      keys_filled = true;
    }
  }
  if (keys_filled) SaveSelectFile(dos, shell);

  const char select_key = MenuFileKey(menu.commands[1]);
  const char display_key = MenuFileKey(menu.commands[2]);
  if (select_key == 0 || display_key == 0) {
    shell.PendingMessage += "[ Invalid menu file key! ]";
    return false;
  }
  if (const int err = EnterMenuDirectory(dos, shell); err != kDosOk) {
    shell.ErrorCode = static_cast<int16_t>(err);
    shell.PendingMessage += "[ " + shell.MenuPath + " not available! ]";
    return false;
  }

  const std::string select_name = SelectFileNameOf(select_key);
  const std::string display_name = DisplayFileNameOf(display_key);
  if (!OpensOrIsMade(dos, shell, select_name, select_name, kSelectFileLines, CreateSelectFile) ||
      !OpensOrIsMade(dos, shell, shell.MenuPath + "\\" + display_name, display_name, kDisplayFileLines,
                     CreateDisplayFile)) {
    return false;
  }

  shell.SelectFileName = select_name;
  shell.DisplayFileName = display_name;
  if (select_key == kTemplateKey || display_key == kTemplateKey) {
    shell.PendingMessage += " [ Blank Menu and/or Select files are loaded! ]";
  }
  shell.LoadState = kLoadSubMenu;
  return true;
}

}  // namespace qel
