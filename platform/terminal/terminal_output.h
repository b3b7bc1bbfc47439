#pragma once
// The escape writer: the bytes that bring a terminal from the screen it
// was last sent to a new one, with as few escape bytes as it can: the
// cursor moves only where the next changed cell does not follow the last
// one written, and only the colours and styles that changed are set.
// Every cell goes out as its glyph (never a raw control byte) and blanks as
// blank cells in their colour: erase sequences lose their background in
// tmux. Nothing here knows pages.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/screen_diff.h"

namespace qel {

class TerminalOutput {
 public:
  // The bytes for `screen`: only what changed since the last call, all of
  // it at the first call and after Forget. Empty when nothing changed.
  std::string Render(const Screen& screen);

  // The terminal's contents, colours and cursor are no longer known (a
  // resize, a resume, another program's output): the next Render repaints
  // everything.
  void Forget();

  // The terminal is width x height (0 x 0 when unknown): the 80x25 screen
  // is drawn at ScreenOrigin, and a full repaint blanks the margin around it
  // in `margin`'s colours. Rows the terminal lacks are left out (and so is
  // the cursor on them). A change forgets what the terminal shows.
  void Place(int width, int height, const Pen& margin, bool row_one_shown = false);
  // Rows above and columns left of the screen, as Place put it.
  CellPos origin() const { return origin_; }

  // The bytes that show RoomMessage alone on the terminal, centred and
  // broken between words to its width, which then no longer shows our
  // screen (so this forgets it).
  std::string RenderRoomRequest(int width, int height);

 private:
  void MoveTo(std::string& out, int row, int col);
  void SetPen(std::string& out, const ShownCell& cell);
  void PaintMargin(std::string& out);
  bool RowShown(int row) const;

  int width_ = 0;   // the terminal's, 0 when unknown
  int height_ = 0;
  CellPos origin_{0, 0};  // rows above and columns left of the screen
  Pen margin_;

  std::optional<Frame> sent_;  // what the terminal shows, when known
  std::optional<Pen> pen_;     // the terminal's current colours and styles
  // The terminal's cursor; col 81 after writing column 80, where the
  // terminal waits to wrap and only an absolute move is safe.
  std::optional<CellPos> at_;
  std::optional<CursorLook> shape_;  // kBlock or kUnderline, last set
  std::optional<bool> cursor_shown_;
};

// The fewest rows the screen runs in: a terminal this short (the default of
// most terminals) shows rows 2-25, row 1 being the banner frame's top edge.
inline constexpr int kFewestRows = kRows - 1;

// The line asking for a terminal of at least 80x24.
std::string RoomMessage(int width, int height);

// The rows above and the columns left of the 80x25 screen centred on a
// terminal of width x height (none on a smaller or unknown one). On a
// terminal of kFewestRows the screen starts a row above its top (rows
// above -1), or, with `row_one_shown`, ends a row below its bottom.
CellPos ScreenOrigin(int width, int height, bool row_one_shown = false);

// `text` in lines of at most `width` columns, broken between words; a word
// longer than a line is cut.
std::vector<std::string> WordLines(std::string_view text, int width);

// The SGR that sets a pen whole, from the terminal's defaults.
std::string SgrOfPen(const Pen& pen);

}  // namespace qel
