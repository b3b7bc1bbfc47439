#include "menu/scanner.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "menu/dialling.h"
#include "menu/menu_file_io.h"
#include "menu/menu_run.h"
#include "menu/scan_file.h"
#include "platform/dos/file_lock.h"
#include "screenlib/input/blank_rows.h"
#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/windows/frames.h"
#include "screenlib/windows/help_window.h"
#include "screenlib/screen/idle_blanker.h"
#include "screenlib/input/key_input.h"
#include "screenlib/input/key_wait.h"
#include "screenlib/line_editor/line_editor.h"
#include "screenlib/input/mmouse.h"
#include "screenlib/dates/timing.h"

namespace qel {
namespace {

constexpr int16_t kStartPosition = 4;  // the file's third line: the first two are its header
constexpr int16_t kPageLines = 5;
constexpr int16_t kShownWidth = 76;
constexpr int16_t kLastRow = 25;
// Below six display lines the window would start above row 1; at 25 its
// highlighted row would be the bottom border.
constexpr int16_t kLowestR = 6;
constexpr int16_t kHighestR = 24;
constexpr double kBlankLineNotice = 2.0;

constexpr char kInstructions[] = "    Use cursor or key to find, <F1> for help, <Tab> to edit, <Esc> to exit:   ";
constexpr char kEditInstructions[] =
    "       Press <F1> for help,  <Esc> to cancel,  or <ENTER> when correct.       ";
constexpr char kBlankLinesNotice[] = " < Blank lines are not saved. > ";
constexpr char kModemMessage[] = " < Telephone Modem not active on COM2! > ";
constexpr char kEditMark[] = "\xB1";                               // ▒
constexpr char kDividerEnds[] = "\xCC\xB9";                        // ╠ ╣
constexpr char kDividerLine = '\xCD';                              // ═
constexpr std::array<HelpLine, 4> kHelpLines = {{
    {1, "Press any <KEY> to find a line       <Tab> to edit highlighted line"},
    {2, "<Page> keys step by five          <Insert> to add  <Ctrl-R> Retrieves"},
    {3, "<Home>/<End> for top and bottom   <Delete> to remove line"},
    {4, "<Backspace> to dial telephone"},
}};

struct ScannerState {
  ScanList list;
  int16_t cur = kStartPosition;
  int changes = 0;
  std::string retrieved;  // the last deleted line
  bool redraw = true;     // the window frame and divider are drawn on the next pass
  bool help_shown = false;
  int16_t R = kLowestR;   // the row of the highlighted line
  FileIdentity file_read;  // QELMENU.SCN as read: the save replaces only that file
};

enum class Outcome { kGoOn, kLeave, kModemError };

std::string& Line(ScannerState& s, int position) { return s.list.lines[static_cast<size_t>(position)]; }

void WriteAt(MenuRun& run, int row, int column, double color_entry, std::string_view text) {
  WriteHiddenAt(run.pc, run.screen, row, column, color_entry, text);
}

void DrawWindow(MenuRun& run, const ScannerState& s) {
  std::string box(BoxDouble);
  int16_t top = static_cast<int16_t>(s.R - 5);
  int16_t left = 1;
  int16_t bottom = kLastRow;
  int16_t right = 80;
  DrawFrame(run.pc, run.screen, "[ SCANNER ]", box, top, left, bottom, right, 0, kColorMenu, kColorPrompts);
  WriteAt(run, s.R - 3, 1, kColorMenu,
          std::string(1, kDividerEnds[0]) + std::string(78, kDividerLine) + std::string(1, kDividerEnds[1]));
}

void DrawList(MenuRun& run, ScannerState& s) {
  for (int k = 0; s.R - 2 + k < kLastRow; ++k) {
    const int position = s.cur - 2 + k;
    std::string text = " ";
    if (position >= 0 && position <= kScanLastPosition) text += Line(s, position).substr(0, kShownWidth);
    text.resize(78, ' ');
    WriteAt(run, s.R - 2 + k, 2, k == 2 ? kColorHighlight : kColorPrompts, text);
  }
}

// The help window's bottom row: above the scanner's window, moved down as
// far as its whole frame needs to stay on the screen.
int16_t HelpBottom(const ScannerState& s) { return static_cast<int16_t>(std::max(s.R - 7, 6)); }

void DrawHelp(MenuRun& run, const ScannerState& s, FrameGrowth growth) {
  const int16_t bottom = HelpBottom(s);
  const HelpWindow help = {"[ SCANNER HELP WINDOW ]", {static_cast<int16_t>(bottom - 5), 2, bottom, 76}, 5, kHelpLines};
  DrawHelpWindow(run.pc, run.screen, run.timing, help, growth);
}

void DrawPass(MenuRun& run, ScannerState& s) {
  if (s.redraw) {
    DrawWindow(run, s);
    s.redraw = false;
  }
  if (s.cur < kScanFirstPosition) s.cur = kScanFirstPosition;
  if (s.cur >= s.list.last) s.cur = static_cast<int16_t>(s.list.last - 1);
  DrawList(run, s);
  WriteAt(run, s.R - 4, 2, kColorPrompts, kInstructions);
  run.pc.video.SetCursorVisible(false);
  // A help window pushed down over the list stays on top of it.
  if (s.help_shown && HelpBottom(s) != s.R - 7) DrawHelp(run, s, FrameGrowth::kAtOnce);
}

// Polls as the menu does, the idle blanker between polls. A screen the
// blanker wrote over (any adapter but an EGA) is drawn again whole.
KeyEvent WaitForKey(MenuRun& run, ScannerState& s) {
  run.blanker.ClockColor = kColorHighlight;
  KeyWait wait;
  wait.pointer = true;
  wait.after_poll = [&run, &s](KeyEvent& key) {
    const bool blanked = run.blanker.BlankMark != 0;
    IdleBlanker(run.pc, run.screen, run.timing, run.blanker, key.code, run.menu.LastActivity, run.menu.IdleLimit,
                "QelMenu");
    if (blanked && run.blanker.BlankMark == 0 && run.screen.VideoType != "EGA") s.redraw = true;
  };
  KeyEvent key;
  WaitKey(run.pc, run.screen, run.timing, wait, key);
  return key;
}

// Positions from..last move one place down and the end line with them.
void OpenPlace(ScannerState& s, std::string text) {
  auto first = s.list.lines.begin() + s.cur;
  auto end = s.list.lines.begin() + s.list.last + 2;
  std::rotate(first, end - 1, end);  // the empty position after the end line comes to the front
  ++s.list.last;
  Line(s, s.cur) = std::move(text);
  ++s.changes;
}

void RemoveLine(ScannerState& s) {
  s.retrieved = Line(s, s.cur);
  if (s.list.last <= kScanFirstPosition) return;
  auto first = s.list.lines.begin() + s.cur;
  std::rotate(first, first + 1, s.list.lines.begin() + s.list.last + 1);
  Line(s, s.list.last).clear();
  --s.list.last;
  ++s.changes;
}

void InsertBlankLine(MenuRun& run, ScannerState& s) {
  if (s.list.last >= kScanLastPosition) return;
  OpenPlace(s, std::string());
  WriteAt(run, s.R, 25, kColorFooter, kBlankLinesNotice);
  run.pc.video.SetCursorVisible(false);
  WaitSeconds(run.pc, run.timing, kBlankLineNotice);
}

void EditHighlighted(MenuRun& run, ScannerState& s) {
  WriteAt(run, s.R - 4, 2, kColorPrompts, kEditInstructions);
  std::string text = Line(s, s.cur).substr(0, kShownWidth);
  WriteAt(run, s.R, 2, kColorBlock, kEditMark);
  WriteAt(run, s.R, 79, kColorBlock, kEditMark);
  int16_t field_length = kShownWidth;
  int16_t status = 0;
  int16_t cursor_position = 1;
  EditLine(run.editor, 80, text, field_length, status, s.R, 3, cursor_position, kColorBlock);
  if (status != 0) return;
  if (text != Line(s, s.cur)) ++s.changes;
  Line(s, s.cur) = std::move(text);
}

// Letter keys find only lines that begin with the capital: the key side is
// folded to upper case, the line side is not.
void FindByFirstCharacter(ScannerState& s, char wanted) {
  if (s.cur > s.list.last - 2) s.cur = kStartPosition;
  while (s.cur < s.list.last) {
    ++s.cur;
    if (Line(s, s.cur).starts_with(wanted)) return;
  }
}

Outcome ActOnKey(MenuRun& run, ScannerState& s, const KeyEvent& key) {
  switch (key.code) {
    case kKeyEsc:
      return Outcome::kLeave;
    case kKeyHome:
      s.cur = kStartPosition;
      break;
    case kKeyEnd:
      s.cur = s.list.last;
      break;
    case kKeyUp:
      --s.cur;
      break;
    case kKeyDown:
      ++s.cur;
      break;
    case kKeyPageUp:
      s.cur = static_cast<int16_t>(std::max(s.cur - kPageLines, static_cast<int>(kStartPosition)));
      break;
    case kKeyPageDown:
      s.cur = static_cast<int16_t>(s.cur + kPageLines);
      break;
    case kKeyTab:
      EditHighlighted(run, s);
      break;
    case kKeyInsert:
      InsertBlankLine(run, s);
      break;
    case kKeyDelete:
      RemoveLine(s);
      break;
    case kKeyCtrlR:
      if (s.list.last < kScanLastPosition) OpenPlace(s, s.retrieved);
      break;
    case kKeyBackspace:
      if (!DialLine(run, static_cast<int16_t>(s.R - 4), Line(s, s.cur))) return Outcome::kModemError;
      break;
    case kKeyF1:
      DrawHelp(run, s, FrameGrowth::kExplode);
      s.help_shown = true;
      break;
    default:
      if (key.code >= 33 && key.code <= 126) FindByFirstCharacter(s, static_cast<char>(key.upper));
      break;
  }
  return Outcome::kGoOn;
}

// The first row the scanner may have drawn on that the menu's redraw does
// not reach: below the display lines, or the window's bottom rows.
int16_t FirstRowToClear(const MenuRun& run, int16_t from) {
  return static_cast<int16_t>(std::min<int>(from, run.shell.DisplayCount + 1));
}

std::string ScanFilePath(const Shell& shell) { return shell.MenuPath + "\\" + std::string(kScanFile); }

void Save(MenuRun& run, ScannerState& s) {
  RewriteReadFile(run.pc.dos, run.shell, ScanFilePath(run.shell), kScanFile, ScanListBytes(s.list), s.file_read);
}

}  // namespace

void Scanner(MenuRun& run) {
  run.menu.key.code = 0;
  run.pc.video.SetCursorVisible(false);
  ScannerState s;
  s.R = std::clamp(run.shell.DisplayCount, kLowestR, kHighestR);
  std::string bytes;
  // Read whole: a line keeps all its bytes, and what the list does not hold
  // is written back at the save.
  int err = kDosOk;
  {
    // A program writing it now is waited for.
    FileLock lock;
    run.pc.dos.Lock(ScanFilePath(run.shell), lock, kLockWaitMs);
    err = run.pc.dos.ReadWhole(ScanFilePath(run.shell), bytes, &s.file_read);
  }
  run.shell.ErrorCode = static_cast<int16_t>(err);
  if (err != kDosOk ||
      !ReadScanList(std::move(bytes), s.list)) {
    run.shell.PendingMessage = " <  SCAN FILE '" + ScanFilePath(run.shell) + "' CORRUPT OR MISSING! > ";
    return;
  }
  // The window and the help window may reach above row 4.
  run.menu.RedrawMode = kRedrawKeepPair;
  for (;;) {
    DrawPass(run, s);
    const KeyEvent key = WaitForKey(run, s);
    const Outcome outcome = ActOnKey(run, s, key);
    if (outcome == Outcome::kModemError) {
      ClearRows(run.pc, run.screen, 80, FirstRowToClear(run, s.R), kLastRow, kColorSystemReturn);
      run.shell.PendingMessage = kModemMessage;
      return;
    }
    if (outcome == Outcome::kLeave) break;
  }
  if (s.changes != 0) Save(run, s);
  ClearRows(run.pc, run.screen, 80, FirstRowToClear(run, static_cast<int16_t>(s.R - 1)), kLastRow, kColorPlain);
}

}  // namespace qel
