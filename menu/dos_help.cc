/*
 * Shows the DOS help file over the whole screen: a two-column index of names, from which a page
 * can be opened, scrolled and chosen. Browse alternates between IndexScreen and PageScreen until
 * the user leaves, chooses a page or the file proves corrupt. The file is parsed bit by bit into
 * run.dos_help: a line for each key poll on the index, and as far as FindPage needs when a page is
 * opened. A completed table is kept for later calls. DosHelp returns the chosen page's first line,
 * or an empty string.
 */
#include "menu/dos_help.h"

#include <algorithm>
#include <string>

#include "menu/menu_run.h"
#include "menu/path_definition.h"
#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/windows/frames.h"
#include "screenlib/input/key_input.h"
#include "screenlib/input/key_wait.h"
#include "screenlib/input/mmouse.h"
#include "screenlib/input/prompts.h"
#include "screenlib/runtime/rounding.h"
#include "screenlib/input/text_cursor.h"
#include "screenlib/windows/window_stack.h"

namespace qel {
namespace {

constexpr char kHelpFile[] = "QELBASE.HLP";
constexpr char kIndexPrompt[] = "Use cursor keys or mouse to select command.  Press <Enter> to view:";
constexpr char kPagePrompt[] = "Use cursor keys to scroll, <Esc> for Index, or <Enter> to select:";
constexpr char kCorruptMessage[] = "< 'QELBASE.HLP' file missing or corrupt! >";
constexpr char kPageTitle[] = "DOS COMMANDS";

constexpr int kIndexLines = 24;
constexpr int kFirstPageLine = 25;
constexpr int kFirstCellRow = 4;
constexpr int kLastCellRow = 23;
constexpr int kLeftCellColumn = 3;
constexpr int kRightCellColumn = 42;
constexpr int kCellWidth = 10;
constexpr int kPromptRow = 25;
constexpr int16_t kClockRow = 2;
constexpr int16_t kClockColumn = 68;
constexpr int kPageTextColumn = 4;
constexpr int kPageTextWidth = 75;
constexpr int kPageRows = 20;  // rows 4 to 23
constexpr int kPageStep = 10;
constexpr int16_t kPointerX = 616;
constexpr int16_t kPointerY = 191;
// Longer than the longest string the programs' run-time could hold.
constexpr size_t kLongestLine = 32767;
constexpr int16_t kRedraw = -1;  // a key code that is not 0, for the first pass

enum class Outcome { kLeave, kOpenPage, kBackToIndex, kChosen, kCorrupt };

// Positions count from 1 and are not checked, so the caller must know that the line is loaded.
const std::string& Line(const DosHelpTable& table, int position) {
  return table.lines[static_cast<size_t>(position - 1)];
}
int LoadedCount(const DosHelpTable& table) { return static_cast<int>(table.lines.size()); }

// One line of the background load; false on a read error. At the file's end
// the load is complete and the file closed.
bool ReadOneLine(DosHelpTable& table) {
  if (!table.file) return true;
  if (table.file->AtEnd()) {
    table.loading_incomplete = false;
    table.file.reset();
    return true;
  }
  std::string line;
  if (table.file->ReadLine(line) != kDosOk) return false;
  // Tested only when there is a further line, so a file of exactly kHelpLineLimit lines still
  // loads in full.
  if (LoadedCount(table) == kHelpLineLimit || line.size() > kLongestLine) return false;
  table.lines.push_back(std::move(line));
  return true;
}

// Reads on while the position is not loaded yet and the load is incomplete;
// true when the position holds a line.
bool Loaded(DosHelpTable& table, int position, bool& failed) {
  // Each pass adds a line, completes the load or fails, so the loop ends. This holds only because
  // table.file is set whenever Loaded is called on an incomplete table; with no file, ReadOneLine
  // would report success without any progress.
  while (LoadedCount(table) < position && table.loading_incomplete) {
    if (!ReadOneLine(table)) {
      failed = true;
      return false;
    }
  }
  return LoadedCount(table) >= position;
}

bool StartLoad(MenuRun& run) {
  DosHelpTable& table = run.dos_help;
  // Only a completed table is used again; one left half loaded is emptied and read from the first
  // line.
  if (table.exists && !table.loading_incomplete) return true;
  table.exists = true;
  table.lines.clear();
  table.lines.reserve(kHelpLineLimit);
  table.loading_incomplete = true;
  std::string bytes;
  // One line more than the table holds, one byte more than a line: what is
  // left out could only make the file corrupt.
  bool cut = false;
  if (run.pc.dos.ReadLines(kHelpFile, kHelpLineLimit + 1, kLongestLine + 1, bytes, cut) != kDosOk) return false;
  table.file.emplace(std::move(bytes));
  bool failed = false;
  // Loads the index before it is first drawn. A file with fewer lines is no failure here.
  Loaded(table, kIndexLines, failed);
  return !failed;
}

void WriteAt(MenuRun& run, int row, int column, Color color_entry, const std::string& text) {
  WriteHiddenAt(run.pc, run.screen, row, column, color_entry, text);
}

// Blank-padded and cut to the width, so nothing of an earlier write stays.
std::string Fitted(const std::string& text, size_t start, size_t width) {
  // "COPY" at width 10 becomes "COPY" and six blanks. A start beyond the text gives blanks alone,
  // where substr would throw.
  std::string part = start < text.size() ? text.substr(start, width) : std::string();
  part.resize(width, ' ');
  return part;
}

std::string CellName(const DosHelpTable& table, int p, int q) {
  // A file line's number is also its row on the index screen, so the cell at row p, column q is
  // cut from line p: column 42 takes characters 42 to 51.
  return p <= LoadedCount(table) ? Fitted(Line(table, p), static_cast<size_t>(q - 1), kCellWidth)
                                 : std::string(kCellWidth, ' ');
}

int PromptColumn(MenuRun& run, const char* text) {
  std::string prompt = text;
  SelectionPrompt(run.pc, run.screen, 80, kPromptRow, prompt, Color::kPrompts);
  // Read right after the prompt is written, while the cursor still stands at its end; AwaitKey
  // puts the typing cursor back there on each pass.
  return run.pc.video.cursor_col();
}

void AwaitKey(MenuRun& run, int prompt_column, KeyEvent& key) {
  ShowTypingCursorAt(run.pc, kPromptRow, prompt_column);
  // One poll a pass (the help file is read a line a pass), and the clock
  // after it whatever it read.
  KeyWait one_poll;
  one_poll.until = KeyUntil::kOnePoll;
  WaitKey(run.pc, run.screen, one_poll, key);
  int16_t clock_column = kClockColumn;
  ShowClock(run.pc, run.screen, run.timing, kClockRow, clock_column, run.blanker.ClockColor);
}

void DrawIndexRows(MenuRun& run, int p, int q, std::string& name) {
  const DosHelpTable& table = run.dos_help;
  MouseHide(run.pc, run.screen);
  // All rows from 3 to 23 are rewritten, which removes the old highlight and brings in lines
  // loaded since the last drawing.
  for (int row = 3; row <= kLastCellRow; ++row) {
    const std::string text = row <= LoadedCount(table) ? Line(table, row) : std::string();
    WriteAt(run, row, 1, Color::kMenu, Fitted(text, 0, 80));
  }
  name = CellName(table, p, q);
  WriteAt(run, p, q, Color::kPrompts, name);
  MouseShow(run.pc, run.screen);
}

// Up and Down run through the left column into the right one and round.
void StepCell(int16_t code, int& p, int& q) {
  const auto other_column = [&] { q = q == kLeftCellColumn ? kRightCellColumn : kLeftCellColumn; };
  if (code == kKeyLeft) q = kLeftCellColumn;
  if (code == kKeyRight) q = kRightCellColumn;
  // Up from row 4 goes to row 23 of the other column, and Down from row 23 to row 4 of the other,
  // so either key alone reaches every cell.
  if (code == kKeyUp && --p < kFirstCellRow) {
    p = kLastCellRow;
    other_column();
  }
  if (code == kKeyDown && ++p > kLastCellRow) {
    p = kFirstCellRow;
    other_column();
  }
}

Outcome IndexScreen(MenuRun& run, int& p, int& q, std::string& name) {
  DosHelpTable& table = run.dos_help;
  SelectColor(run.pc, run.screen, Color::kMenu);
  run.pc.video.Clear();
  run.pc.video.SetCursorVisible(false);
  for (int row = 1; row <= std::min(kIndexLines, LoadedCount(table)); ++row) {
    WriteAt(run, row, 1, Color::kMenu, Fitted(Line(table, row), 0, 80));
  }
  const int prompt_column = PromptColumn(run, kIndexPrompt);
  KeyEvent key;
  key.code = kRedraw;
  for (;;) {
    // Code 0 means the poll brought no key, and the screen is left as it is.
    if (key.code != 0) DrawIndexRows(run, p, q, name);
    AwaitKey(run, prompt_column, key);
    const bool click = IsLeftClick(key);
    if (click) {
      int16_t x = 0;
      int16_t y = 0;
      MousePosition(run.pc, run.screen, x, y);
      // Mouse positions are in pixels, 8 to a cell: y = 80 gives row 11, and y = 0 gives row 1,
      // raised to 4. Across, x = 296 gives column 38 and the left cell, x = 304 gives 39 and the
      // right one.
      p = std::clamp(RoundHalfEven(y / 8.0 + 1), kFirstCellRow, kLastCellRow);
      q = RoundHalfEven(1 + x / 8.0) < 39 ? kLeftCellColumn : kRightCellColumn;
      // Taken at once, since a return in this same pass would otherwise carry the name of the cell
      // drawn before.
      name = CellName(table, p, q);
    }
    if (key.code == kKeyEsc) return Outcome::kLeave;
    StepCell(key.code, p, q);
    // Stands between the Esc and Enter tests: leaving needs no more of the file, while a line that
    // cannot be read prevents a page from being opened.
    if (table.loading_incomplete && !ReadOneLine(table)) return Outcome::kCorrupt;
    if (key.code == kKeyEnter) return Outcome::kOpenPage;
  }
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void DrawPageFrame(MenuRun& run) {
  MouseHide(run.pc, run.screen);
  DrawBanner(run.pc, run.screen, run.windows, BannerKind::kWithMainFrame, {1, 1, 24, 80},
             {BoxDouble, false, Color::kFrames, Color::kWindowText});
  WriteAt(run, 2, 34, Color::kWindowText, kPageTitle);
}

// The page a name begins a line of: its first line and its closing empty
// line; false when there is none or it never ends.
bool FindPage(DosHelpTable& table, const std::string& name, int& start, int& end, bool& failed) {
  // The search begins after the index, whose lines hold the same names.
  int found = kFirstPageLine;
  for (;; ++found) {
    if (!Loaded(table, found, failed)) return false;
    if (Line(table, found).compare(0, name.size(), name) == 0) break;
  }
  start = found;
  while (start > kFirstPageLine && !Line(table, start - 1).empty()) --start;
  int empty_lines = 0;
  for (end = start;; ++end) {
    if (!Loaded(table, end, failed)) return false;
    empty_lines = Line(table, end).empty() ? empty_lines + 1 : 0;
    if (empty_lines == 2) return true;
  }
}

Outcome PageScreen(MenuRun& run, const std::string& chosen, std::string& result) {
  DosHelpTable& table = run.dos_help;
  DrawPageFrame(run);
  int start = 0;
  int end = 0;
  bool failed = false;
  if (!FindPage(table, Trimmed(chosen), start, end, failed)) return Outcome::kCorrupt;
  const int prompt_column = PromptColumn(run, kPagePrompt);
  int top = start;
  KeyEvent key;
  key.code = kRedraw;
  for (;;) {
    if (key.code != 0) {
      for (int row = 0; row < kPageRows; ++row) {
        // Rows past the page repeat its closing empty line and so come out blank. FindPage has
        // loaded everything up to end, which keeps the position valid.
        const std::string& text = Line(table, std::min(top + row, end));
        WriteAt(run, kFirstCellRow + row, kPageTextColumn, Color::kWindowText, Fitted(text, 0, kPageTextWidth));
      }
    }
    AwaitKey(run, prompt_column, key);
    if (key.code == kKeyEsc) return Outcome::kBackToIndex;
    if (key.code == kKeyUp) --top;
    if (key.code == kKeyDown) ++top;
    if (key.code == kKeyPageUp) top -= kPageStep;
    if (key.code == kKeyPageDown) top += kPageStep;
    top = std::max(std::min(top, end - kPageRows), start);
    if (key.code == kKeyEnter) {
      // The caller gets the page's whole first line, not the name from the index cell.
      result = Line(table, start);
      return Outcome::kChosen;
    }
  }
}

void ShowCorrupt(MenuRun& run) {
  FlashMessage(run.pc, run.screen, run.timing,
               {.message = kCorruptMessage, .row = kPromptRow, .alarm = run.shell.SoundSetting});
}

Outcome Browse(MenuRun& run, std::string& result) {
  // The help file is opened by its bare name, so the menu directory must be entered first.
  if (EnterMenuDirectory(run.pc.dos, run.shell) != kDosOk || !StartLoad(run)) return Outcome::kCorrupt;
  // Kept outside the loop, so that Esc on a page returns to the cell it was opened from.
  int p = kFirstCellRow;
  int q = kLeftCellColumn;
  std::string name;
  for (;;) {
    const Outcome index = IndexScreen(run, p, q, name);
    if (index != Outcome::kOpenPage) return index;
    const Outcome page = PageScreen(run, name, result);
    if (page != Outcome::kBackToIndex) return page;
  }
}

}  // namespace

std::string DosHelp(MenuRun& run) {
  constexpr Rect kWholeScreen{1, 1, 25, 80};
  OpenWindowLevel(run.pc, run.screen, run.windows, 0, kWholeScreen);
  MouseSetPosition(run.pc, run.screen, kPointerX, kPointerY);
  std::string result;
  if (Browse(run, result) == Outcome::kCorrupt) {
    ShowCorrupt(run);
    result.clear();
  }
  // An incomplete load starts again from the beginning at the next call.
  run.dos_help.file.reset();
  MouseHide(run.pc, run.screen);
  CloseWindowLevel(run.pc, run.screen, run.windows, 0, kWholeScreen);
  return result;
}

}  // namespace qel
