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
#include "platform/machine/diagnostic_log.h"
#include "screenlib/input/blank_rows.h"
#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/windows/frames.h"
#include "screenlib/windows/help_window.h"
#include "screenlib/screen/idle_blanker.h"
#include "screenlib/input/key_input.h"
#include "screenlib/input/key_wait.h"
#include "screenlib/line_editor/line_editor.h"
#include "screenlib/lists/list_editor.h"
#include "screenlib/input/mmouse.h"
#include "screenlib/dates/timing.h"

namespace qel {
namespace {

constexpr int16_t kStartPosition = 4;  // the file's third line: the first two are its header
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

// The card file's positions 2 to the end line, which is never highlighted.
constexpr ListRules kScanList = {
    .end = ListEnd::kEndLine,
    .first = kScanFirstPosition,
    .home = kStartPosition,
    .wrap_after = kStartPosition,
    .capacity = kScanLastPosition,
    .removes_above = kScanFirstPosition,
    .first_letter = 33,
    .fold_line_letter = false,  // letter keys find only lines that begin with the capital
    .down_skips_empty = false,
    .insert_is_change = true,
};

struct ScannerState {
  ScanList list;
  int changes = 0;
  std::string retrieved;  // the last deleted line
  bool redraw = true;     // the window frame and divider are drawn on the next pass
  bool help_shown = false;
  bool modem_error = false;
  int16_t R = kLowestR;   // the row of the highlighted line
  FileIdentity file_read;  // QELMENU.SCN as read: the save replaces only that file
  // The list as the editor sees it; it refers to the members above.
  LineList edited{
      .lines = list.lines,
      .end = list.last,
      .current = kStartPosition,
      .removed = retrieved,
      .store = [this](int position, std::string text) {
        list.lines[static_cast<size_t>(position)] = std::move(text);
      },
      .count_change = [this] { ++changes; },
  };

  ScannerState() = default;
  ScannerState(const ScannerState&) = delete;
  ScannerState& operator=(const ScannerState&) = delete;
};

std::string& Highlighted(ScannerState& s) { return s.list.lines[static_cast<size_t>(s.edited.current)]; }

void WriteAt(MenuRun& run, int row, int column, Color color_entry, std::string_view text) {
  WriteHiddenAt(run.pc, run.screen, row, column, color_entry, text);
}

void DrawWindow(MenuRun& run, const ScannerState& s) {
  const Rect frame{static_cast<int16_t>(s.R - 5), 1, kLastRow, 80};
  DrawFrame(run.pc, run.screen, "[ SCANNER ]", frame, {BoxDouble, false, Color::kMenu, Color::kPrompts});
  WriteAt(run, s.R - 3, 1, Color::kMenu,
          std::string(1, kDividerEnds[0]) + std::string(78, kDividerLine) + std::string(1, kDividerEnds[1]));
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
  const ListRows rows = {.top = static_cast<int16_t>(s.R - 2), .bottom = kLastRow - 1, .highlighted = s.R,
                         .column = 2, .lead = 1, .shown = kShownWidth, .width = 78};
  DrawListRows(run.pc, run.screen, s.edited, rows);
  WriteAt(run, s.R - 4, 2, Color::kPrompts, kInstructions);
  run.pc.video.SetCursorVisible(false);
  // A help window pushed down over the list stays on top of it.
  if (s.help_shown && HelpBottom(s) != s.R - 7) DrawHelp(run, s, FrameGrowth::kAtOnce);
}

// Polls as the menu does, the idle blanker between polls. A screen the
// blanker wrote over (any adapter but an EGA) is drawn again whole.
KeyEvent WaitForKey(MenuRun& run, ScannerState& s) {
  run.blanker.ClockColor = Color::kHighlight;
  KeyWait wait;
  wait.pointer = true;
  wait.after_poll = [&run, &s](KeyEvent& key) {
    const bool blanked = run.blanker.BlankMark != 0;
    key.code = IdleBlanker(run.pc, run.screen, run.timing, run.blanker, key.code, "QelMenu");
    if (blanked && run.blanker.BlankMark == 0 && run.screen.VideoType != "EGA") s.redraw = true;
  };
  KeyEvent key;
  WaitKey(run.pc, run.screen, run.timing, wait, key);
  return key;
}

void InsertWithNotice(MenuRun& run, ScannerState& s) {
  if (!InsertBlankLine(s.edited, kScanList)) return;
  WriteAt(run, s.R, 25, Color::kFooter, kBlankLinesNotice);
  run.pc.video.SetCursorVisible(false);
  WaitSeconds(run.pc, run.timing, kBlankLineNotice);
}

void EditHighlighted(MenuRun& run, ScannerState& s) {
  WriteAt(run, s.R - 4, 2, Color::kPrompts, kEditInstructions);
  WriteAt(run, s.R, 2, Color::kBlock, kEditMark);
  WriteAt(run, s.R, 79, Color::kBlock, kEditMark);
  EditedLine edited =
      EditLine(run.editor, Highlighted(s).substr(0, kShownWidth), {.row = s.R, .column = 3, .length = kShownWidth});
  if (edited.status == 0) AcceptEdit(s.edited, std::move(edited.text));
}

// Insert tells that blank lines are not saved; Backspace dials.
OwnKey ActOnOwnKey(MenuRun& run, ScannerState& s, const KeyEvent& key) {
  if (key.code == kKeyInsert) {
    InsertWithNotice(run, s);
    return OwnKey::kTaken;
  }
  if (key.code != kKeyBackspace) return OwnKey::kNotTaken;
  s.modem_error = !DialLine(run, static_cast<int16_t>(s.R - 4), Highlighted(s));
  return s.modem_error ? OwnKey::kClose : OwnKey::kTaken;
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
    run.pc.dos.LockToRead(ScanFilePath(run.shell), lock, kLockWaitMs);
    err = run.pc.dos.ReadWhole(ScanFilePath(run.shell), bytes, &s.file_read);
  }
  run.shell.ErrorCode = static_cast<int16_t>(err);
  if (err != kDosFileNotFound) LogFileFailure("load", ScanFilePath(run.shell), err);
  if (err != kDosOk ||
      !ReadScanList(std::move(bytes), s.list)) {
    run.shell.PendingMessage = " <  SCAN FILE '" + ScanFilePath(run.shell) + "' CORRUPT OR MISSING! > ";
    return;
  }
  // The window and the help window may reach above row 4.
  run.menu.RedrawMode = kRedrawKeepPair;
  const ListScreen screen = {
      .draw = [&run, &s] { DrawPass(run, s); },
      .wait = [&run, &s] { return WaitForKey(run, s); },
      .edit = [&run, &s] { EditHighlighted(run, s); },
      .help =
          [&run, &s] {
            DrawHelp(run, s, FrameGrowth::kExplode);
            s.help_shown = true;
          },
      .own_key = [&run, &s](const KeyEvent& key) { return ActOnOwnKey(run, s, key); },
  };
  EditList(s.edited, kScanList, screen);
  if (s.modem_error) {
    ClearRows(run.pc, run.screen, 80, FirstRowToClear(run, s.R), kLastRow, Color::kSystemReturn);
    run.shell.PendingMessage = kModemMessage;
    return;
  }
  if (s.changes != 0) Save(run, s);
  ClearRows(run.pc, run.screen, 80, FirstRowToClear(run, static_cast<int16_t>(s.R - 1)), kLastRow, Color::kPlain);
}

}  // namespace qel
