/*
 * Turns screens of cells into the escape bytes that show them. Render compares the new cells with
 * the last frame it made, then for each changed run moves the cursor, sets the pen and writes
 * glyphs. The optional members mirror the terminal's state, and an empty one means unknown, so
 * that state is sent in full. They are updated while the bytes are being made, so each returned
 * string has to reach the terminal whole and in order, or Forget has to follow. Place sets the
 * offset that MoveTo adds; at_ and the runs stay in screen coordinates, counted from 1.
 */
#include "platform/terminal/terminal_output.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "platform/terminal/cp437.h"

namespace qel {

namespace {

constexpr std::string_view kCsi = "\x1b[";
constexpr std::string_view kCursorHide = "\x1b[?25l";
constexpr std::string_view kCursorShow = "\x1b[?25h";
constexpr std::string_view kCursorBlock = "\x1b[2 q";      // DECSCUSR steady block
constexpr std::string_view kCursorUnderline = "\x1b[4 q";  // DECSCUSR steady underline

// Ten digits hold the largest 32-bit value, 4294967295; to_chars writes no terminator, so the end
// pointer bounds the text.
void AppendNumber(std::string& out, unsigned n) {
  char digits[10];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

// SGR parameters gathered into one ESC [ ... m.
class SgrParams {
 public:
  void Add(unsigned n) {
    Separate();
    AppendNumber(params_, n);
  }
  // With the foreground codes, ANSI colour 3 gives 33 and colour 9 gives 90 + 9 - 8 = 91; RGB
  // 0x102030 gives 38;2;16;32;48.
  void AddColour(const Colour& c, unsigned ansi_base, unsigned bright_base, unsigned rgb_code,
                 unsigned default_code) {
    switch (c.kind) {
      case Colour::Kind::kDefault:
        Add(default_code);
        return;
      case Colour::Kind::kAnsi:
        Add(c.value < 8 ? ansi_base + c.value : bright_base + c.value - 8);
        return;
      case Colour::Kind::kRgb:
        Add(rgb_code);
        Add(2);
        Add(c.value >> 16 & 0xFF);
        Add(c.value >> 8 & 0xFF);
        Add(c.value & 0xFF);
        return;
    }
  }
  void AddFg(const Colour& c) { AddColour(c, 30, 90, 38, 39); }
  void AddBg(const Colour& c) { AddColour(c, 40, 100, 48, 49); }
  void AppendTo(std::string& out) const {
    // An ESC [ m without parameters would reset every attribute, so no parameters must mean no
    // bytes.
    if (params_.empty()) return;
    out += kCsi;
    out += params_;
    out += 'm';
  }

 private:
  void Separate() {
    if (!params_.empty()) params_ += ';';
  }
  std::string params_;
};

// A blank shows only its background (and an underline or a reverse block):
// its foreground and brightness need not be set for it.
bool ShowsOnlyBackground(const ShownCell& cell) {
  const bool blank_glyph = cell.glyph == 0x00 || cell.glyph == ' ' || cell.glyph == 0xFF;
  return blank_glyph && !cell.pen.underline && !cell.pen.reverse;
}

}  // namespace

std::string TerminalOutput::Render(const Screen& screen) {
  std::string out;
  // Goes before the runs: it leaves the pen at the margin's colours and the cursor unknown, and
  // both are put right by the first cell drawn.
  if (!sent_) PaintMargin(out);
  const std::vector<CellRun> runs = sent_ ? ChangedRuns(*sent_, screen.cells) : WholeFrameRuns();
  // Room for a cell's glyph and its share of the pens and moves, so that
  // the frame's bytes are not moved as they grow.
  size_t cells = 0;
  for (const CellRun& run : runs) cells += static_cast<size_t>(run.length);
  out.reserve(out.size() + 64 + cells * 8);
  const bool cursor_seen = screen.cursor != CursorLook::kHidden && RowShown(screen.cursor_row);
  // An empty cursor_shown_ also differs from false, so an unknown cursor is hidden explicitly; the
  // test for true below works the same way.
  if (!cursor_seen && cursor_shown_ != false) {
    out += kCursorHide;
    cursor_shown_ = false;
  }
  for (const CellRun& run : runs) {
    if (!RowShown(run.row)) continue;
    MoveTo(out, run.row, run.col);
    // Rows and columns count from 1, the cells from 0: row 2, column 5 is cell 80 + 4 = 84.
    const int first = (run.row - 1) * kColumns + (run.col - 1);
    for (int i = first; i < first + run.length; ++i) {
      SetPen(out, screen.cells[i]);
      out += Utf8Of(screen.cells[i].glyph);
      ++at_->col;
    }
  }
  if (cursor_seen) {
    MoveTo(out, screen.cursor_row, screen.cursor_col);
    if (shape_ != screen.cursor) {
      out += screen.cursor == CursorLook::kBlock ? kCursorBlock : kCursorUnderline;
      shape_ = screen.cursor;
    }
    if (cursor_shown_ != true) {
      out += kCursorShow;
      cursor_shown_ = true;
    }
  }
  // Includes rows that were skipped as not shown; they are painted once Place moves the screen,
  // since that forgets the frame.
  sent_ = screen.cells;
  return out;
}

std::string SgrOfPen(const Pen& pen) {
  SgrParams sgr;
  // The leading 0 resets everything, so default colours and styles that are off need no code: bold
  // on ANSI colour 12 is ESC [ 0;94;1 m.
  sgr.Add(0);
  if (pen.fg.kind != Colour::Kind::kDefault) sgr.AddFg(pen.fg);
  if (pen.bg.kind != Colour::Kind::kDefault) sgr.AddBg(pen.bg);
  if (pen.bold) sgr.Add(1);
  if (pen.underline) sgr.Add(4);
  if (pen.reverse) sgr.Add(7);
  std::string out;
  sgr.AppendTo(out);
  return out;
}

void TerminalOutput::Forget() {
  sent_.reset();
  pen_.reset();
  at_.reset();
  shape_.reset();
  cursor_shown_.reset();
}

void TerminalOutput::Place(int width, int height, const Pen& margin, bool row_one_shown) {
  const CellPos origin = ScreenOrigin(width, height, row_one_shown);
  // An unchanged placement keeps the known frame, so repeated calls cost no repaint.
  if (width == width_ && height == height_ && margin == margin_ && origin.row == origin_.row &&
      origin.col == origin_.col) {
    return;
  }
  width_ = width;
  height_ = height;
  origin_ = origin;
  margin_ = margin;
  Forget();
}

// On 24 rows with origin -1, row 1 lands on 0 and is left out, while rows 2-25 land on 1-24. A
// height of 0 sets no lower limit.
bool TerminalOutput::RowShown(int row) const {
  const int at = row + origin_.row;
  return at >= 1 && (height_ == 0 || at <= height_);
}

// Blank cells rather than an erase, which loses its background in tmux.
void TerminalOutput::PaintMargin(std::string& out) {
  if (width_ <= kColumns && height_ <= kRows) return;
  out += SgrOfPen(margin_);
  pen_ = margin_;
  const auto blanks = [&](int row, int col, int count) {
    if (count <= 0) return;
    out += kCsi;
    AppendNumber(out, static_cast<unsigned>(row));
    out += ';';
    AppendNumber(out, static_cast<unsigned>(col));
    out += 'H';
    out.append(static_cast<size_t>(count), ' ');
  };
  // On 100x30 the origin is 2 rows and 10 columns: rows 1-2 and 28-30 are blanked whole, the
  // others in columns 1-10 and 91-100.
  for (int row = 1; row <= height_; ++row) {
    if (row <= origin_.row || row > origin_.row + kRows) {
      blanks(row, 1, width_);
    } else {
      blanks(row, 1, origin_.col);
      blanks(row, origin_.col + kColumns + 1, width_ - origin_.col - kColumns);
    }
  }
  at_.reset();  // the cursor is where no screen cell is
}

// The screen outside our 80x25 is the terminal's own, in its default
// colours, so an erase is right here.
std::string TerminalOutput::RenderRoomRequest(int width, int height) {
  Forget();
  std::string out = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  const std::vector<std::string> lines = WordLines(RoomMessage(width, height), width);
  const int count = static_cast<int>(lines.size());
  const int top = std::max(0, (height - count) / 2);
  // Lines past the bottom are dropped, but an unknown height of 0 still gets one line.
  for (int i = 0; i < count && top + i < std::max(height, 1); ++i) {
    // Bytes count as columns here because RoomMessage is plain ASCII.
    const int line_width = static_cast<int>(lines[i].size());
    out += kCsi;
    AppendNumber(out, static_cast<unsigned>(top + i + 1));
    out += ';';
    AppendNumber(out, static_cast<unsigned>(std::max(0, (width - line_width) / 2) + 1));
    out += 'H';
    out += lines[i];
  }
  return out;
}

// Pre: RowShown(row), or the row sent could be below 1. Going from column 10 to 13 on the same row
// is ESC [ 3 C. At column 81 every screen column lies behind, so the move becomes absolute.
void TerminalOutput::MoveTo(std::string& out, int row, int col) {
  if (at_ && at_->row == row && at_->col <= col) {
    const int forward = col - at_->col;
    if (forward == 0) return;
    out += kCsi;
    if (forward > 1) AppendNumber(out, forward);
    out += 'C';
    at_->col = col;
    return;
  }
  at_ = CellPos{row, col};
  row += origin_.row;
  col += origin_.col;
  out += kCsi;
  // Omitted coordinates default to 1: the top-left corner is ESC [ H, and row 5, column 1 is ESC [
  // 5 H.
  if (row > 1 || col > 1) AppendNumber(out, row);
  if (col > 1) {
    out += ';';
    AppendNumber(out, col);
  }
  out += 'H';
}

// Sends only what differs from pen_. For a plain blank, a differing foreground or boldness is
// neither sent nor recorded, so pen_ still tells what the terminal has and the next visible glyph
// sets it.
void TerminalOutput::SetPen(std::string& out, const ShownCell& cell) {
  const Pen& want = cell.pen;
  // The run's cells mostly share their pen: nothing to set.
  if (pen_ && *pen_ == want) return;
  SgrParams sgr;
  if (!pen_) {
    out += SgrOfPen(want);
    pen_ = want;
    return;
  }
  Pen& now = *pen_;
  const bool background_only = ShowsOnlyBackground(cell);
  if (!background_only && want.fg != now.fg) {
    sgr.AddFg(want.fg);
    now.fg = want.fg;
  }
  if (want.bg != now.bg) {
    sgr.AddBg(want.bg);
    now.bg = want.bg;
  }
  if (!background_only && want.bold != now.bold) {
    sgr.Add(want.bold ? 1 : 22);
    now.bold = want.bold;
  }
  if (want.underline != now.underline) {
    sgr.Add(want.underline ? 4 : 24);
    now.underline = want.underline;
  }
  if (want.reverse != now.reverse) {
    sgr.Add(want.reverse ? 7 : 27);
    now.reverse = want.reverse;
  }
  sgr.AppendTo(out);
}

// A height of 30 gives (30 - 25) / 2 = 2 rows above, and a width of 100 gives 10 columns to the
// left.
CellPos ScreenOrigin(int width, int height, bool row_one_shown) {
  const int rows_above = height == kFewestRows ? (row_one_shown ? 0 : -1) : std::max(0, (height - kRows) / 2);
  return {rows_above, std::max(0, (width - kColumns) / 2)};
}

std::vector<std::string> WordLines(std::string_view text, int width) {
  // At least 1, or the loop that cuts long words would never end at width 0.
  const size_t limit = static_cast<size_t>(std::max(width, 1));
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find(' ', at), text.size());
    std::string_view word = text.substr(at, end - at);
    at = end + 1;
    // Flushing first keeps the pieces of an overlong word in order: "ab cdefghi" at width 5
    // becomes "ab", "cdefg", "hi".
    if (!line.empty() && line.size() + 1 + word.size() > limit) lines.push_back(std::exchange(line, {}));
    while (word.size() > limit) {
      lines.emplace_back(word.substr(0, limit));
      word.remove_prefix(limit);
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string RoomMessage(int width, int height) {
  return "QEL needs a terminal of at least " + std::to_string(kColumns) + "x" + std::to_string(kFewestRows) +
         " (now " + std::to_string(width) + "x" + std::to_string(height) + "): please enlarge it";
}

}  // namespace qel
