/*
 * Checks the bytes TerminalOutput sends for a Video page: ScreenOf turns the page into a Screen,
 * and Render returns the sequences and UTF-8 text that take a terminal from the last rendered
 * Screen to this one. The early tests compare exact bytes; since the writer remembers what it
 * sent, those about a change render a first frame before making it. Later ones replay the bytes
 * into MiniTerminal, a small terminal model, and compare its cells, cursor and margin with the
 * Screen, so that any bytes with the right result pass. The last two run WriteAll on real pipes.
 */
#include "platform/terminal/terminal_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>
#include <thread>

#include "platform/terminal/cp437.h"
#include "platform/dos/descriptor_io.h"

namespace qel {
namespace {

std::string Blanks(int n) { return std::string(n, ' '); }

// Rows from..25 of blanks in the colours already set, each reached by CUP.
std::string BlankRows(int from) {
  std::string out;
  // CUP without a column goes to column 1, so each row is written whole from its left edge.
  for (int row = from; row <= 25; ++row) out += "\x1b[" + std::to_string(row) + "H" + Blanks(80);
  return out;
}

TEST(TerminalOutput, FirstFrameGolden) {
  Video video(Adapter::kCga);
  // Hidden, so that the frame ends with its last cell and not with a cursor move, shape and show.
  video.SetCursorVisible(false);
  PutText(video, 1, 1, 0x1E, "Hi\x01");
  TerminalOutput out;
  // Attribute 1Eh is background 1 (blue) and foreground Eh (yellow). Three glyphs on row 1 leave
  // 80 - 3 = 77 blanks, then rows 2 to 25 follow in the same colours.
  const std::string expected = "\x1b[?25l"           // cursor state unknown: say it
                               "\x1b[H"              // home
                               "\x1b[0;93;44m"       // yellow on blue, from a reset
                               "Hi☺"                 // 01h as its glyph
                               "\x1b[40m" +          // blanks: only the background
                               Blanks(77) + BlankRows(2);
  EXPECT_EQ(out.Render(ScreenOf(video, std::nullopt)), expected);
}

TEST(TerminalOutput, FirstFrameOnAnEgaSetsBothColoursInRgb) {
  Video video(Adapter::kEga);
  video.SetCursorVisible(false);
  TerminalOutput out;
  const std::string bytes = out.Render(ScreenOf(video, std::nullopt));
  // The first pen names the foreground too, though the cells are blank: it starts from a reset,
  // and later frames build on a known state. Default attribute 07h comes out as grey 170,170,170
  // on black.
  const std::string start = "\x1b[?25l\x1b[H\x1b[0;38;2;170;170;170;48;2;0;0;0m" + Blanks(3);
  EXPECT_EQ(bytes.substr(0, start.size()), start);
}

TEST(TerminalOutput, OneCellChangeGolden) {
  Video video(Adapter::kCga);
  video.SetCursorVisible(false);
  PutText(video, 1, 1, 0x1E, "Hi\x01");
  TerminalOutput out;
  // Gives the writer the frame that the next Render is compared with; without it the next call
  // would repaint all 2000 cells.
  out.Render(ScreenOf(video, std::nullopt));
  PutText(video, 10, 20, 0x07, "X");
  // The blanks left the foreground at yellow.
  EXPECT_EQ(out.Render(ScreenOf(video, std::nullopt)), "\x1b[10;20H\x1b[37mX");
  // The same page again differs in nothing, so not even a cursor sequence goes out.
  EXPECT_EQ(out.Render(ScreenOf(video, std::nullopt)), "");
}

// Each case fills the screen with one attribute, renders it, then changes the cell at 5,5. What
// stands between the move and the glyph must be just the difference between the two pens.
TEST(TerminalOutput, OnlyTheAttributesThatChangedAreSet) {
  struct Case {
    Adapter adapter;
    uint8_t screen_attribute;  // of the whole first frame
    uint8_t attribute;         // of the changed cell
    uint8_t glyph;
    std::string sgr;  // between the move and the glyph
  };
  // The PC and ANSI number colours with red and blue swapped: 14h is PC red 4 on PC blue 1, sent
  // as 31 and 44. In C7h the top bit selects a bright background, PC 12, which is ANSI 9 and so
  // 101. On mono the attributes map to bold, underline and reverse; going from 01h to 0Fh turns
  // bold on (1) and underline off (24).
  const Case cases[] = {
      {Adapter::kCga, 0x07, 0x07, 'X', ""},
      {Adapter::kCga, 0x07, 0x0F, 'X', "\x1b[97m"},
      {Adapter::kCga, 0x07, 0x17, 'X', "\x1b[44m"},
      {Adapter::kCga, 0x07, 0x1E, 'X', "\x1b[93;44m"},
      {Adapter::kCga, 0x07, 0x14, 'X', "\x1b[31;44m"},  // PC red on PC blue
      {Adapter::kCga, 0x07, 0xC7, 'X', "\x1b[101m"},    // bright background
      {Adapter::kCga, 0x07, 0x1E, ' ', "\x1b[44m"},     // a blank needs no foreground
      {Adapter::kCga, 0x07, 0x0E, 0xFF, ""},
      {Adapter::kCga, 0x07, 0x0E, 0xDB, "\x1b[93m"},    // a full block does
      {Adapter::kEga, 0x07, 0x05, 'X', "\x1b[38;2;170;0;170m"},
      {Adapter::kEga, 0x07, 0x5F, 'X', "\x1b[38;2;255;255;255;48;2;170;0;170m"},
      {Adapter::kMono, 0x07, 0x0F, 'X', "\x1b[1m"},
      {Adapter::kMono, 0x0F, 0x07, 'X', "\x1b[22m"},
      {Adapter::kMono, 0x07, 0x70, 'X', "\x1b[7m"},
      {Adapter::kMono, 0x70, 0x07, 'X', "\x1b[27m"},
      {Adapter::kMono, 0x07, 0x01, 'X', "\x1b[4m"},
      {Adapter::kMono, 0x07, 0x09, 'X', "\x1b[1;4m"},
      {Adapter::kMono, 0x01, 0x0F, 'X', "\x1b[1;24m"},
      {Adapter::kMono, 0x07, 0x01, ' ', "\x1b[4m"},  // an underlined blank shows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << AdapterName(c.adapter) << " from " << std::hex << int{c.screen_attribute}
                                    << " to " << int{c.attribute} << " glyph " << int{c.glyph});
    Video video(c.adapter);
    video.SetCursorVisible(false);
    // Set before Clear, which fills the page with it; the first frame then leaves the terminal in
    // this pen.
    video.SetAttribute(c.screen_attribute);
    video.Clear();
    TerminalOutput out;
    out.Render(ScreenOf(video, std::nullopt));
    // The glyph is passed as one raw code page byte, so DBh and FFh reach the page as they are;
    // Utf8Of below gives the text they become.
    PutText(video, 5, 5, c.attribute, std::string(1, static_cast<char>(c.glyph)));
    EXPECT_EQ(out.Render(ScreenOf(video, std::nullopt)), "\x1b[5;5H" + c.sgr + std::string(Utf8Of(c.glyph)));
  }
}

// The page bytes do change here, but attribute 00h on mono hides the X. The comparison is between
// cells as shown, and this one still looks like the blank it replaced.
TEST(TerminalOutput, AHiddenMonoCellThatLooksTheSameSendsNothing) {
  Video video(Adapter::kMono);
  video.SetCursorVisible(false);
  TerminalOutput out;
  out.Render(ScreenOf(video, std::nullopt));
  PutText(video, 5, 5, 0x00, "X");
  EXPECT_EQ(out.Render(ScreenOf(video, std::nullopt)), "");
}

// A palette load alters no page byte, yet cells using the changed entry look different and must be
// sent again. Blanks in 07h do not use entry 5, so only the X goes out.
TEST(TerminalOutput, PaletteRegistersRecolourTheTerminal) {
  Video video(Adapter::kEga);
  video.SetCursorVisible(false);
  TerminalOutput out;
  out.Render(ScreenOf(video, std::nullopt));
  PutText(video, 2, 1, 0x05, "X");
  std::array<uint8_t, 16> palette = kDefaultEgaPalette;
  // Palette values hold two bits per colour: bit 0 is blue at 170 and bit 3 is blue at 85. Entry 5
  // set to 1 therefore gives 0;0;170, and set to 8 below gives 0;0;85.
  palette[5] = 1;
  ASSERT_TRUE(video.LoadPalette(palette));
  EXPECT_EQ(out.Render(ScreenOf(video, std::nullopt)), "\x1b[2H\x1b[38;2;0;0;170mX");
  palette[5] = 8;
  ASSERT_TRUE(video.LoadPalette(palette));
  EXPECT_EQ(out.Render(ScreenOf(video, std::nullopt)), "\x1b[2H\x1b[38;2;0;0;85mX");
}

TEST(TerminalOutput, TheCursorMovesOnlyWhereTheNextChangeDoesNotFollow) {
  struct Case {
    const char* name;
    std::vector<CellPos> changed;
    std::string bytes;
  };
  // After "a" in column 10 the cursor stands in column 11. Column 11 then needs no move, column 12
  // needs one step (CUF without a number) and column 14 needs three. After column 80 the cursor
  // has not moved on to the next row yet, so an absolute move is sent.
  const Case cases[] = {
      {"adjacent", {{3, 10}, {3, 11}}, "\x1b[3;10Hab"},
      {"one cell apart", {{3, 10}, {3, 12}}, "\x1b[3;10Ha\x1b[Cb"},
      {"three cells apart", {{3, 10}, {3, 14}}, "\x1b[3;10Ha\x1b[3Cb"},
      {"after column 80 the terminal waits to wrap", {{4, 80}, {5, 1}}, "\x1b[4;80Ha\x1b[5Hb"},
      {"home, then a row start", {{1, 1}, {2, 1}}, "\x1b[Ha\x1b[2Hb"},
      {"the last cell", {{25, 80}}, "\x1b[25;80Ha"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Video video(Adapter::kCga);
    video.SetCursorVisible(false);
    TerminalOutput out;
    out.Render(ScreenOf(video, std::nullopt));
    char glyph = 'a';
    // All in 07h, the pen left by the first frame, so no SGR mixes with the moves; successive
    // letters show which change each glyph belongs to.
    for (const CellPos& p : c.changed) PutText(video, p.row, p.col, 0x07, std::string(1, glyph++));
    EXPECT_EQ(out.Render(ScreenOf(video, std::nullopt)), c.bytes);
  }
}

TEST(TerminalOutput, TheCursorIsShownAsThePageSays) {
  Video video(Adapter::kCga);
  video.SetCursorShape(5, 7);
  video.SetCursor(7, 3);
  TerminalOutput out;
  const std::string first = out.Render(ScreenOf(video, std::nullopt));
  const std::string end = "\x1b[7;3H\x1b[2 q\x1b[?25h";
  ASSERT_GT(first.size(), end.size());
  EXPECT_EQ(first.substr(first.size() - end.size()), end);

  // Typing at the cursor: the terminal's cursor is already there.
  PutText(video, 7, 3, 0x07, "Q");
  // No move follows the Q: writing it took the terminal's cursor to column 4, and PutText leaves
  // the page's cursor there too.
  EXPECT_EQ(out.Render(ScreenOf(video, std::nullopt)), "Q");

  video.SetCursorVisible(false);
  EXPECT_EQ(out.Render(ScreenOf(video, std::nullopt)), "\x1b[?25l");

  video.SetCursorVisible(true);
  video.SetCursorShape(6, 7);
  // Neither cursor moved while hidden, so the position is not repeated; the new shape goes out
  // before the cursor is shown.
  EXPECT_EQ(out.Render(ScreenOf(video, std::nullopt)), "\x1b[4 q\x1b[?25h");

  video.SetCursor(1, 1);
  EXPECT_EQ(out.Render(ScreenOf(video, std::nullopt)), "\x1b[H");
  EXPECT_EQ(out.Render(ScreenOf(video, std::nullopt)), "");
}

TEST(TerminalOutput, ForgetRepaintsEverything) {
  Video video(Adapter::kEga);
  PutText(video, 12, 30, 0x4E, "resume");
  const Screen screen = ScreenOf(video, CellPos{3, 3});
  // A second writer that has sent nothing gives the reference bytes. Without Forget, the repeated
  // Render on `out` would return an empty string.
  TerminalOutput fresh;
  const std::string first = fresh.Render(screen);
  TerminalOutput out;
  out.Render(screen);
  out.Forget();
  EXPECT_EQ(out.Render(screen), first);
}

// Lines are filled with whole words up to the full width, then centred both ways, with odd space
// left over going right and below.
TEST(TerminalOutput, RoomRequestIsCentredAndBrokenBetweenWords) {
  EXPECT_EQ(RoomMessage(60, 20), "QEL needs a terminal of at least 80x24 (now 60x20): please enlarge it");
  struct Case {
    int width;
    int height;
    std::string shown;  // each line as ESC [ row ; col H and its text
  };
  // In 79x25 the 69 characters fit on one line: (79 - 69) / 2 = 5 columns before it and (25 - 1) /
  // 2 = 12 rows above, so it starts at 13;6. In 5x2 only two lines fit, and the words after
  // "needs" are dropped.
  const Case cases[] = {
      {79, 25, "\x1b[13;6HQEL needs a terminal of at least 80x24 (now 79x25): please enlarge it"},
      {60, 20,
       "\x1b[10;2HQEL needs a terminal of at least 80x24 (now 60x20): please"
       "\x1b[11;26Henlarge it"},
      {20, 6,
       "\x1b[2;1HQEL needs a terminal"
       "\x1b[3;2Hof at least 80x24"
       "\x1b[4;2H(now 20x6): please"
       "\x1b[5;6Henlarge it"},
      {5, 2, "\x1b[1;2HQEL\x1b[2;1Hneeds"},
  };
  const Video video(Adapter::kCga);
  const Screen screen = ScreenOf(video, std::nullopt);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    TerminalOutput out;
    const std::string first = out.Render(screen);
    // The pen is reset before the erase, because many terminals fill erased cells with the current
    // background.
    EXPECT_EQ(out.RenderRoomRequest(c.width, c.height), "\x1b[0m\x1b[?25l\x1b[H\x1b[2J" + c.shown);
    // The request wiped the terminal, so the next Render must match a first frame without the
    // caller calling Forget.
    EXPECT_EQ(out.Render(screen), first) << "the screen is repainted whole after it";
  }
}


// Takes CSI sequences out of `bytes`; fails on any other escape, on an
// erase sequence and on any control byte left in the text.
std::string TextWithoutSequences(const std::string& bytes) {
  // The checks are EXPECT and not ASSERT, since ASSERT returns without a value and does not
  // compile in a function that returns one.
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == 0x1B) {
      EXPECT_EQ(bytes[i + 1], '[') << "at " << i;
      // Parameter and intermediate bytes run from 20h to 3Fh, which takes in the "?" of "?25h" and
      // the space of "2 q"; the byte after them ends the sequence.
      size_t end = i + 2;
      while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x3F) ++end;
      EXPECT_LT(end, bytes.size());
      const char final_byte = bytes[end];
      // An erase would blank cells without sending them as text, and the comparison with the
      // glyphs would no longer cover them.
      EXPECT_TRUE(final_byte != 'K' && final_byte != 'J' && final_byte != 'X') << "an erase at " << i;
      // Left on the final byte; the loop's own increment steps past it.
      i = end;
      continue;
    }
    // `b` is unsigned, so the bytes of multi-byte UTF-8 characters, 80h and up, do not count as
    // below 20h.
    EXPECT_FALSE(b < 0x20 || b == 0x7F) << "control byte " << int{b} << " at " << i;
    text += bytes[i];
  }
  return text;
}

TEST(TerminalOutput, EveryCellGoesOutAsItsGlyphAndNoControlByteEver) {
  for (const Adapter adapter : {Adapter::kEga, Adapter::kCga, Adapter::kMono}) {
    SCOPED_TRACE(AdapterName(adapter));
    Video video(adapter);
    for (int i = 0; i < 2000; ++i) {
      // Written straight into the page, character byte first and attribute second. 2000 cells go
      // through all 256 character codes, and since 7 is odd, i * 7 goes through all 256 attributes
      // as well.
      video.page(0)[i * 2] = static_cast<uint8_t>(i);
      video.page(0)[i * 2 + 1] = static_cast<uint8_t>(i * 7);
    }
    const Screen screen = ScreenOf(video, std::nullopt);
    std::string glyphs;
    // Taken from the Screen and not from the page, because a cell hidden by its attribute is shown
    // with another glyph than its byte.
    for (const ShownCell& cell : screen.cells) glyphs += Utf8Of(cell.glyph);
    TerminalOutput out;
    EXPECT_EQ(TextWithoutSequences(out.Render(screen)), glyphs);
  }
}

// A terminal that knows just what the writer may send: CUP, CUF, SGR,
// DECSCUSR, DECTCEM and one-column text, width x height cells with the
// 80x25 screen at `origin`. It never wraps: text written past its last
// column is a fault of the writer.
class MiniTerminal {
 public:
  struct Cell {
    std::string utf8 = " ";
    Pen pen;
  };

  // `origin` is the offset added to a screen position to get the terminal's: {0, 0} puts screen
  // cell 1,1 at the top left, and a row of -1 pushes screen row 1 off the top.
  MiniTerminal(int width = 80, int height = 25, CellPos origin = {0, 0})
      : width_(width), height_(height), origin_(origin), cells_(static_cast<size_t>(width * height)) {}

  void Feed(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
      if (bytes[i] == 0x1B) {
        i = Sequence(bytes, i);
        continue;
      }
      size_t length = 1;
      const auto lead = static_cast<unsigned char>(bytes[i]);
      // The first byte tells the length of the UTF-8 character: the smiley, E2 98 BA, takes 3
      // bytes but fills one cell. Code page 437 has no glyph that needs 4.
      if (lead >= 0xE0) {
        length = 3;
      } else if (lead >= 0xC0) {
        length = 2;
      }
      // `col_` may reach width_ + 1 after the last column is written, which stands for waiting to
      // wrap. Text arriving in that state fails here; a cursor move first is fine.
      ASSERT_LE(col_, width_) << "text past the last column at byte " << i;
      ASSERT_TRUE(row_ >= 1 && row_ <= height_) << "text on row " << row_ << " the terminal lacks";
      cells_[static_cast<size_t>((row_ - 1) * width_ + col_ - 1)] = {bytes.substr(i, length), pen_};
      ++col_;
      i += length;
    }
  }

  // The cell looks as the frame says (a blank shows only its background).
  void ExpectShows(const Screen& screen) const {
    // Cells are stored row by row, so i = 85 is row 2, column 6.
    for (int i = 0; i < 2000; ++i) {
      const ShownCell& want = screen.cells[i];
      if (!Shows(i / 80 + 1)) continue;
      const Cell& got = At(i / 80 + 1 + origin_.row, i % 80 + 1 + origin_.col);
      // Underline and reverse make the foreground visible even without a glyph, so such cells are
      // compared in full.
      const bool blank = (want.glyph == 0 || want.glyph == ' ' || want.glyph == 0xFF) &&
                         !want.pen.underline && !want.pen.reverse;
      // Foreground and bold are left out for a blank because the writer does not set them for one;
      // the background must match for each cell.
      const bool same = got.utf8 == Utf8Of(want.glyph) && got.pen.bg == want.pen.bg &&
                        got.pen.underline == want.pen.underline && got.pen.reverse == want.pen.reverse &&
                        (blank || (got.pen.fg == want.pen.fg && got.pen.bold == want.pen.bold));
      ASSERT_TRUE(same) << "cell " << i / 80 + 1 << "," << i % 80 + 1 << " shows \"" << got.utf8 << "\" for "
                        << int{want.glyph};
    }
    // A cursor on a row that the terminal has no room for must be hidden, even if the page shows
    // it.
    ASSERT_EQ(shown_, screen.cursor != CursorLook::kHidden && Shows(screen.cursor_row));
    if (shown_) {
      EXPECT_EQ(shape_, screen.cursor);
      EXPECT_EQ(row_, screen.cursor_row + origin_.row);
      EXPECT_EQ(col_, screen.cursor_col + origin_.col);
    }
  }

  // Every cell outside the screen is a blank in `margin`'s background.
  void ExpectMargin(const Pen& margin) const {
    for (int row = 1; row <= height_; ++row) {
      for (int col = 1; col <= width_; ++col) {
        // With origin {2, 10} on 101x30, the screen takes terminal rows 3 to 27 and columns 11 to
        // 90; the rest is margin.
        const bool inside = row > origin_.row && row <= origin_.row + 25 && col > origin_.col &&
                            col <= origin_.col + 80;
        if (inside) continue;
        const Cell& got = At(row, col);
        ASSERT_TRUE(got.utf8 == " " && got.pen.bg == margin.bg) << "margin cell " << row << "," << col;
      }
    }
  }

 private:
  // Applies the sequence whose ESC is at `i` and returns the index just after its final byte,
  // where Feed goes on.
  size_t Sequence(const std::string& bytes, size_t i) {
    EXPECT_EQ(bytes[i + 1], '[');
    size_t end = i + 2;
    while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x3F) ++end;
    const std::string params = bytes.substr(i + 2, end - i - 2);
    std::vector<int> n;
    std::string digits;
    // The added ";" closes the last number, so `n` has at least one entry and n[0] can be read. An
    // empty parameter becomes 0: "10;20" gives {10, 20}, while a bare H gives {0}. Other
    // characters are skipped, so "?25" gives {25}.
    for (const char c : params + ";") {
      if (c == ';') {
        n.push_back(digits.empty() ? 0 : std::stoi(digits));
        digits.clear();
      } else if (c >= '0' && c <= '9') {
        digits += c;
      }
    }
    switch (bytes[end]) {
      case 'H':
        // For CUP a missing or zero parameter means 1, so ESC [ H is home and ESC [ 5 H is the
        // start of row 5.
        row_ = n[0] == 0 ? 1 : n[0];
        col_ = n.size() < 2 || n[1] == 0 ? 1 : n[1];
        break;
      case 'C':
        // While waiting to wrap, a real terminal's cursor is still in the last column, one less
        // than `col_` here, so a relative move would end in different columns.
        EXPECT_LE(col_, width_) << "a relative move from the wrap position";
        col_ += n[0] == 0 ? 1 : n[0];
        break;
      case 'm':
        Sgr(n);
        break;
      case 'q':
        shape_ = n[0] == 2 ? CursorLook::kBlock : CursorLook::kUnderline;
        break;
      case 'h':
      case 'l':
        EXPECT_EQ(params, "?25");
        shown_ = bytes[end] == 'h';
        break;
      default:
        ADD_FAILURE() << "unexpected sequence " << params << bytes[end];
    }
    return end + 1;
  }

  // Parameters apply from left to right, as in "0;93;44", where the reset must come before the
  // colours. `pen_` then holds for all text until the next SGR.
  void Sgr(const std::vector<int>& n) {
    for (size_t k = 0; k < n.size(); ++k) {
      const int p = n[k];
      if (p == 0) {
        pen_ = {};
      } else if (p == 1 || p == 22) {
        pen_.bold = p == 1;
      } else if (p == 4 || p == 24) {
        pen_.underline = p == 4;
      } else if (p == 7 || p == 27) {
        pen_.reverse = p == 7;
      } else if (p == 38 || p == 48) {
        // Reads 38;2;r;g;b: 170, 0, 170 pack into AA00AAh.
        const Colour c{Colour::Kind::kRgb, static_cast<uint32_t>(n[k + 2] << 16 | n[k + 3] << 8 | n[k + 4])};
        (p == 38 ? pen_.fg : pen_.bg) = c;
        // Skips the 2 and the three components, which would otherwise be read as attributes of
        // their own.
        k += 4;
      } else if (p == 39 || p == 49) {
        (p == 39 ? pen_.fg : pen_.bg) = Colour{};
      } else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) {
        // Bright colours follow the normal ones: 31 is 1 and 93 is 11. These are ANSI numbers, not
        // the PC's.
        pen_.fg = {Colour::Kind::kAnsi, static_cast<uint32_t>(p >= 90 ? p - 90 + 8 : p - 30)};
      } else if ((p >= 40 && p <= 47) || (p >= 100 && p <= 107)) {
        pen_.bg = {Colour::Kind::kAnsi, static_cast<uint32_t>(p >= 100 ? p - 100 + 8 : p - 40)};
      } else {
        ADD_FAILURE() << "unexpected SGR " << p;
      }
    }
  }

  // The screen's row is on the terminal.
  bool Shows(int screen_row) const {
    // With an origin row of -1 and 24 rows, screen row 1 falls on row 0 and is off, while row 25
    // falls on row 24 and is on.
    return screen_row + origin_.row >= 1 && screen_row + origin_.row <= height_;
  }
  const Cell& At(int row, int col) const { return cells_[static_cast<size_t>((row - 1) * width_ + col - 1)]; }

  int width_;
  int height_;
  CellPos origin_;
  std::vector<Cell> cells_;
  Pen pen_;
  int row_ = 1;
  int col_ = 1;
  // Starts shown, so a writer that leaves out the hide sequence in a first frame with a hidden
  // cursor fails ExpectShows. The underline start catches a missing block shape in the same way.
  bool shown_ = true;
  CursorLook shape_ = CursorLook::kUnderline;
};

// Random screens in a row, sometimes after a Forget, on a terminal of 80
// columns and `height` rows.
void EveryFrameShowsTheLastScreen(Adapter adapter, int height, bool row_one_shown) {
  // Three codes that look blank, letters, line and block glyphs, and codes such as 1Bh and 0Dh
  // that would act as controls if sent raw.
  const uint8_t glyphs[] = {0x00, ' ', 0xFF, 'A', 'z', 0x01, 0xBA, 0xDB, 0xB0, 0x7F, 0x1B, 0x0D};
  // The fixed seed repeats the same frames on each run of a build, so a reported frame number can
  // be found again.
  std::mt19937 random(1234);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  Video video(adapter);
  TerminalOutput out;
  // Must come before the terminal is made, which takes the origin that Place works out.
  out.Place(kColumns, height, Pen{}, row_one_shown);
  MiniTerminal terminal(kColumns, height, out.origin());
  for (int frame = 0; frame < 300; ++frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    // About one frame in four gets 400 writes, a near repaint; the others get 0 to 11, so frames
    // with no cell written occur too.
    const int changes = pick(4) == 0 ? 400 : pick(12);
    for (int k = 0; k < changes; ++k) {
      // Few attributes, so that neighbours often share one.
      const uint8_t attribute = static_cast<uint8_t>(pick(3) == 0 ? pick(256) : 0x07 + 0x10 * pick(3));
      const char glyph = static_cast<char>(glyphs[pick(static_cast<int>(std::size(glyphs)))]);
      PutText(video, 1 + pick(25), 1 + pick(80), attribute, std::string(1 + pick(6), glyph));
    }
    if (adapter == Adapter::kEga && pick(10) == 0) {
      std::array<uint8_t, 16> palette;
      // 64 covers the whole range of a six-bit EGA palette value.
      for (uint8_t& value : palette) value = static_cast<uint8_t>(pick(64));
      video.LoadPalette(palette);
    }
    video.SetCursorVisible(pick(3) != 0);
    video.SetCursorShape(pick(2) == 0 ? 5 : 6, 7);
    if (pick(5) == 0) video.SetCursor(1 + pick(25), 1 + pick(80));
    if (pick(20) == 0) out.Forget();
    const std::optional<CellPos> pointer =
        pick(2) == 0 ? std::optional<CellPos>(CellPos{1 + pick(25), 1 + pick(80)}) : std::nullopt;
    const Screen screen = ScreenOf(video, pointer);
    terminal.Feed(out.Render(screen));
    terminal.ExpectShows(screen);
    // A fatal failure inside Feed or ExpectShows returns just from that method. Without this check
    // the remaining frames would run on a terminal already out of step.
    if (testing::Test::HasFatalFailure()) return;
  }
}

// What the terminal shows is always the last screen, or on a terminal one
// row short the rows it has room for (2-25, or 1-24 with row 1 shown),
// nothing ever written past its edges.
TEST(TerminalOutput, ATerminalFedEveryFrameShowsTheLastScreen) {
  struct Shape {
    int height;
    bool row_one_shown;
  };
  const Shape shapes[] = {{kRows, false}, {kFewestRows, false}, {kFewestRows, true}};
  for (const Adapter adapter : {Adapter::kEga, Adapter::kCga, Adapter::kMono}) {
    for (const Shape& shape : shapes) {
      SCOPED_TRACE(testing::Message() << AdapterName(adapter) << " on 80x" << shape.height
                                      << (shape.row_one_shown ? " with row 1" : ""));
      EveryFrameShowsTheLastScreen(adapter, shape.height, shape.row_one_shown);
    }
  }
}

// On a terminal larger than 80x25 the screen is drawn in the middle and
// the margin is blank in black, after every Forget too; on a wide one of 24
// rows, rows 2-25 in the middle.
TEST(TerminalOutput, LargerTerminalShowsTheScreenCentredInABlackMargin) {
  struct Case {
    int width;
    int height;
    int rows_above;
    int cols_left;
  };
  // 101 columns leave 21 over: 10 on the left and 11 on the right. 30 rows leave 5: 2 above and 3
  // below. 24 rows are one short, so the origin row is -1 and screen row 1 is cut off.
  const Case cases[] = {{101, 30, 2, 10}, {101, 24, -1, 10}};
  for (const Adapter adapter : {Adapter::kEga, Adapter::kCga}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << AdapterName(adapter) << " " << c.width << "x" << c.height);
      Video video(adapter);
      // Made through the adapter, so that black has the same kind of colour, RGB or ANSI, as the
      // pens it is compared with.
      const Pen black = ShownCellOf(' ', 0x00, adapter, kDefaultEgaPalette).pen;
      TerminalOutput out;
      out.Place(c.width, c.height, black);
      EXPECT_EQ(out.origin().row, c.rows_above);
      EXPECT_EQ(out.origin().col, c.cols_left);
      MiniTerminal terminal(c.width, c.height, out.origin());
      PutText(video, 1, 1, 0x1F, "top left");
      PutText(video, 25, 78, 0x4E, "end");
      video.SetCursor(12, 40);
      Screen screen = ScreenOf(video, std::nullopt);
      terminal.Feed(out.Render(screen));
      terminal.ExpectShows(screen);
      terminal.ExpectMargin(black);
      PutText(video, 13, 1, 0x2F, "changed");
      screen = ScreenOf(video, CellPos{25, 80});
      const std::string change = out.Render(screen);
      // The left margin is 10 columns wide, so painting it again would put ten blanks in a row
      // into the bytes.
      EXPECT_EQ(change.find(std::string(10, ' ')), std::string::npos) << "a change does not repaint the margin";
      terminal.Feed(change);
      terminal.ExpectShows(screen);
      out.Forget();
      terminal.Feed(out.Render(screen));
      terminal.ExpectShows(screen);
      terminal.ExpectMargin(black);
    }
  }
}

TEST(WriteAll, WritesEverythingThroughAPipeThatTakesLittleAtATime) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(fcntl(fds[1], F_SETFL, O_NONBLOCK), 0);  // partial writes and EAGAIN
  // 300,000 bytes are more than a pipe usually holds, so WriteAll has to wait for the reader and
  // carry on from where a partial write stopped.
  std::string bytes;
  for (int i = 0; i < 300000; ++i) bytes += static_cast<char>('a' + i % 26);
  std::string read_back;
  // Has to run while WriteAll does: with nobody emptying the pipe, the write could not finish.
  std::thread reader([&] {
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) read_back.append(buffer, static_cast<size_t>(n));
  });
  EXPECT_TRUE(WriteAll(fds[1], bytes));
  // Closing the write end gives the reader its end of file; otherwise its read would block and
  // join would not return.
  close(fds[1]);
  reader.join();
  close(fds[0]);
  // Compared after join, when the thread no longer appends to the string.
  EXPECT_EQ(read_back, bytes);
}

TEST(WriteAll, FailsOnAClosedDescriptor) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Both ends are closed, so the write fails with an error code. With just the read end closed it
  // would raise SIGPIPE, which by default ends the process.
  close(fds[0]);
  close(fds[1]);
  EXPECT_FALSE(WriteAll(fds[1], "x"));
  // With no bytes to write, the bad descriptor does not matter and the call succeeds.
  EXPECT_TRUE(WriteAll(fds[1], ""));
}

}  // namespace
}  // namespace qel
