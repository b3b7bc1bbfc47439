#include "menu/hand_off.h"

#include "common/text_reader.h"
#include "common/text_writer.h"
#include "menu/shell_state.h"
#include "platform/dos/program_exec.h"

namespace qel {
namespace {

std::string HandOffPath(const std::string& menu_path) { return menu_path + "\\" + kHandOffFile; }

}  // namespace

std::string HandOffFileBytes(const HandOffState& state, const std::array<std::string, 3>& commands) {
  TextWriter out;
  out.Line(ItemsText({state.MenuPath, state.PathPart}) + ",");
  out.Line(ItemsText({state.SelectFileName, state.DisplayFileName}) + ",");
  out.Line(ItemsText({commands[0], commands[1], commands[2]}));
  return out.bytes();
}

HandOffResult HandOff(Dos& dos, const HandOffState& state, const std::array<std::string, 3>& commands) {
  // The launcher reads the file at once: whole by its rename, no sync.
  if (dos.WriteWhole(HandOffPath(state.MenuPath), HandOffFileBytes(state, commands), FileKeeping::kPassedOn) !=
      kDosOk) {
    return HandOffResult::kNotWritten;
  }
  // The screen is left as it is: the launcher's CLS clears it, once.
  ReplaceProgram(dos, state.MenuPath, "QELBASE");
  return HandOffResult::kLauncherNotStarted;
}

int ReadHandOff(Dos& dos, HandOffState& state) {
  std::string bytes;
  bool cut = false;
  if (const int err = dos.ReadLines(kHandOffFile, kHandOffLines, kRecordLimit, bytes, cut); err != kDosOk) {
    return err;
  }
  return ReadHandOffBytes(std::move(bytes), state);
}

int ReadHandOffBytes(std::string bytes, HandOffState& state) {
  TextReader reader(std::move(bytes));
  for (std::string* value : {&state.MenuPath, &state.PathPart, &state.SelectFileName,
                             &state.DisplayFileName}) {
    std::string item;
    if (const int err = reader.ReadItem(item); err != kDosOk) return err;
    *value = item;
  }
  return kDosOk;
}

HandOffUse CheckHandOff(const Dos& dos, const HandOffState& state, std::string& missing) {
  const auto there = [&](const std::string& name) { return dos.Exists(state.MenuPath + "\\" + name); };
  if (!there(state.SelectFileName)) {
    missing = state.SelectFileName;
    return there(kMainSelectFile) ? HandOffUse::kMainMenu : HandOffUse::kIgnored;
  }
  if (state.SelectFileName != kMainSelectFile && !there(state.DisplayFileName)) {
    missing = state.DisplayFileName;
    return HandOffUse::kMainMenu;
  }
  return HandOffUse::kNamedMenu;
}

int DeleteHandOff(Dos& dos, const std::string& menu_path) {
  const std::string path = HandOffPath(menu_path);
  if (!dos.Exists(path)) return kDosOk;
  return dos.Delete(path);
}

}  // namespace qel
