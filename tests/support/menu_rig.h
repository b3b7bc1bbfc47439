#pragma once
// The menu shell on the scripted console: a menu directory C:\MENU made
// current, menu files put in by the test, and actions that record what the
// key loop asked for (with the screen as it was then) instead of starting
// programs.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "menu/entry_index.h"
#include "menu/menu_actions.h"
#include "menu/menu_run.h"
#include "menu/start_up.h"
#include "platform/machine/scripted_console.h"
#include "tests/support/dos_lines.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_machine.h"
#include "tests/support/virtual_time.h"

namespace qel::test {

class RecordingActions final : public MenuActions {
 public:
  explicit RecordingActions(const Video& video) : video_(video) {}

  HandOffResult HandOff(const HandOffState& state, const std::array<std::string, 3>& commands) override {
    Record("HandOff " + state.MenuPath + "," + state.PathPart + "," + state.SelectFileName + "," +
           state.DisplayFileName + "|" + commands[0] + "|" + commands[1] + "|" + commands[2]);
    return hand_off_result;
  }
  int RunCommand(const std::string& command_line) override {
    Record("Run " + command_line);
    return run_error;
  }
  void EditCommands(MenuRun&, int entry) override { Record("EditCommands " + std::to_string(entry)); }
  void CreateSubMenu(MenuRun&) override { Record("CreateSubMenu"); }
  void EditDisplay(MenuRun&) override { Record("EditDisplay"); }
  void Scanner(MenuRun&) override { Record("Scanner"); }

  std::vector<std::string> calls;
  std::vector<std::string> screens;  // page 0 at each call
  HandOffResult hand_off_result = HandOffResult::kStarted;
  int run_error = 0;

 private:
  void Record(std::string call) {
    calls.push_back(std::move(call));
    screens.push_back(PageDump(video_, 0));
  }
  const Video& video_;
};

// Row r of a page dump.
inline std::string DumpRow(const std::string& dump, int row) {
  std::string text;
  for (int col = 1; col <= 80; ++col) text += dump[static_cast<size_t>(((row - 1) * 80 + col - 1) * 2)];
  return text;
}

// A select file for C:\MENU whose entries are bare "<K>" labels except the
// given ones (entry -> "command 1,command 2,command 3").
inline std::string SelectFile(const std::map<int, std::string>& entries,
                              const std::string& path_line = "QELMENU,C:\\MENU,MENU") {
  std::vector<std::string> lines = {path_line, "QelMenu Version 5.9", "<KEY>,COMMAND 1,COMMAND 2,COMMAND 3"};
  for (int i = 0; i < kEntryCount; ++i) {
    const auto found = entries.find(i);
    lines.push_back("<" + std::string(kEntryKeys[i]) + ">," + (found == entries.end() ? ",," : found->second));
  }
  lines.push_back("<END>");
  lines.push_back("");
  return CrLfLines(lines);
}

// A display file of the given lines and its end marker.
inline std::string DisplayFile(std::vector<std::string> lines) {
  lines.push_back("<*>");
  return CrLfLines(lines);
}

// Ten lines; keys A, B, C on row 5, -_ on row 6, the prompt on row 9.
inline std::vector<std::string> TenLineMenu() {
  return {
      "+------------------------------------------------------------------------------+",
      "|                              MAIN MENU                                       |",
      "+------------------------------------------------------------------------------+",
      "|                                                                              |",
      "|     <A> Alpha      <B> Beta      <C> Gamma                                   |",
      "|     <-_> Listing   <Q> Sub-menu                                              |",
      "|                                                                              |",
      "|                                                                              |",
      "|     Press the <KEY> of your choice:                                          |",
      "+------------------------------------------------------------------------------+",
  };
}

// A fresh machine for one case: tests of tables make one per case.
struct MenuRig {
  MenuRig() {
    std::filesystem::create_directory(Host(""));
    EXPECT_EQ(m.dos.ChangeDirectory("C:\\MENU"), kDosOk);
  }

  std::filesystem::path Host(const std::string& name) const { return m.drive.root() / "MENU" / name; }
  void Put(const std::string& name, const std::string& bytes) const {
    testing_support::WriteHostFile(Host(name), bytes);
  }
  std::string Get(const std::string& name) const { return testing_support::ReadHostFile(Host(name)); }
  bool Has(const std::string& name) const { return std::filesystem::exists(Host(name)); }

  // The main menu: the given entries on the ten-line display.
  void PutMenu(const std::map<int, std::string>& entries) const {
    Put("QELMENU.SEL", SelectFile(entries));
    Put("QELMENU.DAT", DisplayFile(TenLineMenu()));
  }
  void WithMouse() { m.pc.mouse.set_installed(true); }

  // Keys by name, the first after `first` virtual seconds and each
  // `apart` seconds after the one before.
  void Keys(const std::vector<std::string>& names, double first = 1, double apart = 1) {
    for (size_t i = 0; i < names.size(); ++i) {
      m.console.Key(names[i], static_cast<int64_t>((first + apart * static_cast<double>(i)) * kSecond));
    }
  }

  void Run() { RunShell(run); }

  testing_support::TestMachine m;
  RecordingActions actions{m.pc.video};
  MenuRun run{m.pc, actions};
};

}  // namespace qel::test
