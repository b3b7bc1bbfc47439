#pragma once
// The menu shell with its real editor and scanner on the scripted console: every frame
// the program presents is kept, so that a test can look at a question or a
// prompt that is gone by the end; the launcher is recorded, not started.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menu/create_sub_menu.h"
#include "menu/edit_commands.h"
#include "menu/edit_display.h"
#include "menu/menu_actions.h"
#include "menu/menu_run.h"
#include "menu/scanner.h"
#include "menu/start_up.h"
#include "platform/machine/scripted_console.h"
#include "tests/support/recording_sink.h"
#include "tests/support/test_machine.h"
#include "tests/support/menu_rig.h"

namespace qel::test {

inline constexpr uint8_t kMenuAttr = 0x1B;     // colour entry 1
inline constexpr uint8_t kPromptAttr = 0x30;   // colour entry 2
inline constexpr uint8_t kBlockAttr = 0x20;    // colour entry 3
inline constexpr uint8_t kErrorAttr = 0x4E;    // colour entry 5

// The scripted console with a copy of each new frame.
class FrameLog final : public Console {
 public:
  explicit FrameLog(ScriptedConsole& script) : script_(script) {}
  void Pump(Keyboard& keyboard, Mouse& mouse) override { script_.Pump(keyboard, mouse); }
  void Present(const Video& video, const Mouse& mouse) override {
    script_.Present(video, mouse);
    std::string frame = PageDump(video, 0);
    if (frames.empty() || frames.back() != frame) frames.push_back(std::move(frame));
  }
  void Rest(Clock& clock, int64_t max_micros) override { script_.Rest(clock, max_micros); }

  std::vector<std::string> frames;  // page dumps

 private:
  ScriptedConsole& script_;
};

class EditorActions final : public MenuActions {
 public:
  HandOffResult HandOff(const HandOffState&, const std::array<std::string, 3>& commands) override {
    hand_offs.push_back(commands[0] + "|" + commands[1] + "|" + commands[2]);
    return HandOffResult::kStarted;
  }
  int RunCommand(const std::string&) override { return 0; }
  void EditCommands(MenuRun& run, int entry) override { qel::EditCommands(run, entry); }
  void CreateSubMenu(MenuRun& run) override { qel::CreateSubMenu(run); }
  void EditDisplay(MenuRun& run) override { qel::EditDisplay(run, kNoEntry); }
  void Scanner(MenuRun& run) override { qel::Scanner(run); }

  std::vector<std::string> hand_offs;  // the commands the launcher was given
};

inline uint8_t DumpAttr(const std::string& dump, int row, int col) {
  return static_cast<uint8_t>(dump[static_cast<size_t>(((row - 1) * 80 + col - 1) * 2 + 1)]);
}

// The lines of a file without their CR LF.
inline std::vector<std::string> FileLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = bytes.find("\r\n"); end != std::string::npos; end = bytes.find("\r\n", start)) {
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The commands of the select file's entry with this label: "cmd1,cmd2,cmd3".
inline std::string CommandsOf(const std::string& select_bytes, const std::string& label) {
  for (const std::string& line : FileLines(select_bytes)) {
    if (line.starts_with(label + ",")) return line.substr(label.size() + 1);
  }
  return "no entry " + label;
}

// n display lines "|  line 01", "|  line 02", ...
inline std::vector<std::string> NumberedLines(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("|  line " + std::string(i < 10 ? "0" : "") + std::to_string(i));
  return lines;
}

struct EditorRig {
  EditorRig() {
    std::filesystem::create_directory(Host(""));
    EXPECT_EQ(dos.ChangeDirectory("C:\\MENU"), kDosOk);
  }

  std::filesystem::path Host(const std::string& name) const { return drive.root() / "MENU" / name; }
  void Put(const std::string& name, const std::string& bytes) const {
    testing_support::WriteHostFile(Host(name), bytes);
  }
  std::string Get(const std::string& name) const { return testing_support::ReadHostFile(Host(name)); }
  bool Has(const std::string& name) const { return std::filesystem::exists(Host(name)); }

  // The main menu: the given entries on the given display (the ten-line
  // menu unless told).
  void PutMenu(const std::map<int, std::string>& entries, std::vector<std::string> lines = TenLineMenu()) const {
    Put("QELMENU.SEL", SelectFile(entries));
    Put("QELMENU.DAT", DisplayFile(std::move(lines)));
  }

  // Keys one virtual second apart, from one second after the start.
  EditorRig& Keys(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      script.Key(name, next_key_micros_);
      next_key_micros_ += kSecond;
    }
    return *this;
  }
  EditorRig& Type(const std::string& text) {
    for (const char c : text) Keys({c == ' ' ? std::string("Space") : std::string(1, c)});
    return *this;
  }
  // Time for a flashed message to end before the next key.
  EditorRig& Pause(int seconds) {
    next_key_micros_ += seconds * kSecond;
    return *this;
  }

  void Run() { RunShell(run); }

  // The first frame whose row shows the text; empty when none did.
  std::string FrameShowing(int row, const std::string& text) const {
    const auto found = std::find_if(log.frames.begin(), log.frames.end(), [&](const std::string& frame) {
      return DumpRow(frame, row).find(text) != std::string::npos;
    });
    return found == log.frames.end() ? std::string() : *found;
  }
  // The last such frame: the one with the field drawn, while the editor waited.
  std::string LastFrameShowing(int row, const std::string& text) const {
    const auto found = std::find_if(log.frames.rbegin(), log.frames.rend(), [&](const std::string& frame) {
      return DumpRow(frame, row).find(text) != std::string::npos;
    });
    return found == log.frames.rend() ? std::string() : *found;
  }

  testing_support::TempDrive drive;
  VirtualClock clock{LocalTime{2026, 12, 20, 10LL * 3600 * 1'000'000}};
  ScriptedConsole script{clock};
  FrameLog log{script};
  testing_support::RecordingSink sink;
  Speaker speaker{sink, clock};
  Dos dos{drive.setting()};
  Pc pc{clock, log, speaker, dos, Adapter::kEga};
  EditorActions actions;
  MenuRun run{pc, actions};

 private:
  int64_t next_key_micros_ = kSecond;
};

}  // namespace qel::test
