/*
 * Places a call by writing modem commands to a serial port and keeping the port open until a key
 * is pressed. DialLine sends what DialCommand builds, prompts, waits, then hangs up and closes the
 * port.
 */
#include "menu/dialling.h"

#include "menu/menu_run.h"
#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/input/prompts.h"
#include "screenlib/screen/screen_values.h"

namespace qel {
namespace {

constexpr size_t kDialledCharacters = 25;
constexpr char kPort[] = "COM2:";
constexpr char kLineEnd[] = "\r\n";
constexpr char kHangUp[] = "ATH";
constexpr char kWindowSide[] = "\xBA";  // the window's double side, blanked by the prompt

// Polls the keyboard alone: a click is no answer here.
void WaitForKeyboard(Pc& pc) {
  BiosKey key;
  while (!pc.TakeKey(key)) {
  }
}

}  // namespace

std::string DialCommand(std::string_view line) {
  std::string command = "ATDT ";
  // "555-0100 Office" becomes "ATDT 5550100". The cut at 25 characters comes before the filtering,
  // so digits further along the line are not dialled.
  for (const char c : line.substr(0, kDialledCharacters)) {
    if (Digits.find(c) != std::string_view::npos) command += c;
  }
  return command;
}

bool DialLine(MenuRun& run, int16_t prompt_row, std::string_view line) {
  Serial& port = run.pc.serial;
  if (port.Open(kPort) != kDosOk || port.Write(DialCommand(line) + kLineEnd) != kDosOk) {
    port.Close();
    return false;
  }
  std::string prompt = "Press any <KEY> to cancel call or talk on telephone.";
  SelectionPrompt(run.pc, run.screen, 80, prompt_row, prompt, Color::kError);
  WriteHiddenAt(run.pc, run.screen, prompt_row, 1, Color::kMenu, kWindowSide);
  WriteHiddenAt(run.pc, run.screen, prompt_row, 80, Color::kMenu, kWindowSide);
  WaitForKeyboard(run.pc);
  // The result is kept rather than returned at once, so that the port is closed even when the
  // hang-up could not be written.
  const int hang_up = port.Write(std::string(kHangUp) + kLineEnd);
  return port.Close() == kDosOk && hang_up == kDosOk;
}

}  // namespace qel
