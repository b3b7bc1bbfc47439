/*
 * Checks how a text page in video memory becomes the cells a terminal shows, and how two frames
 * are compared. The first tests turn one character and attribute into a glyph and pen, by way of
 * the EGA palette, the CGA colour order or the mono rules. The next build whole screens from a
 * Video, with its shown page, cursor and mouse pointer. The last work on the results: runs of
 * changed cells between frames, and whether row 1 holds more than a frame's edge. Rows and columns
 * count from 1, while cell arrays are indexed from 0 with 80 cells to a row.
 */
#include "platform/terminal/screen_diff.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace qel {

// Printers for failing cases.
std::ostream& operator<<(std::ostream& os, const CellRun& run) {
  return os << "(" << run.row << "," << run.col << " x" << run.length << ")";
}
// Both printers stand in qel rather than in the unnamed namespace below, since gtest finds them by
// argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const Colour& c) {
  switch (c.kind) {
    case Colour::Kind::kDefault:
      return os << "default";
    case Colour::Kind::kAnsi:
      return os << "ansi " << c.value;
    case Colour::Kind::kRgb:
      // std::hex stays set on a stream, so std::dec is put back or later numbers in the same
      // message would print in hex.
      return os << "#" << std::hex << c.value << std::dec;
  }
  return os;
}

namespace {

Colour Rgb(uint32_t rgb) { return {Colour::Kind::kRgb, rgb}; }
Colour Ansi(uint32_t n) { return {Colour::Kind::kAnsi, n}; }

TEST(ScreenDiff, EgaValuesBecomeRgb) {
  struct Case {
    uint8_t ega_value;
    uint32_t rgb;
  };
  const Case cases[] = {
      {0, 0x000000},  {1, 0x0000AA},  {2, 0x00AA00},  {4, 0xAA0000},  {8, 0x000055},
      {20, 0xAA5500},  // brown: red with secondary green
      {7, 0xAAAAAA},  {56, 0x555555}, {36, 0xFF0000}, {63, 0xFFFFFF}, {45, 0xFF00FF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "EGA value " << int{c.ega_value});
    // Bits 0-2 add 0xAA to blue, green and red, and bits 3-5 add 0x55 to the same three. 45 is 32
    // + 8 + 4 + 1, so red and blue both reach 0xFF and green stays 0.
    EXPECT_EQ(RgbOfEgaValue(c.ega_value), c.rgb);
  }
}

// The low four bits of the attribute pick the foreground's palette register and the high four the
// background's, so one changed register shows in either place. In the last case 0xD0 has
// background 13, and value 38 (32 + 4 + 2) gives full red with primary green, 0xFFAA00.
TEST(ScreenDiff, EgaPaletteRegistersRecolourBothIndexes) {
  struct Case {
    uint8_t attribute;
    int register_set;  // -1: the power-on palette
    uint8_t value;
    uint32_t fg;
    uint32_t bg;
  };
  const Case cases[] = {
      {0x05, -1, 0, 0xAA00AA, 0x000000},
      {0x05, 5, 1, 0x0000AA, 0x000000},  // colour 5 shown as dark blue
      {0x57, 5, 1, 0xAAAAAA, 0x0000AA},  // and so is background 5
      {0x57, 5, 8, 0xAAAAAA, 0x000055},  // palette 4's value for 5
      {0xD0, -1, 0, 0x000000, 0xFF55FF}, // bit 7: bright background 13, no blink
      {0xD0, 13, 38, 0x000000, 0xFFAA00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "attribute " << std::hex << int{c.attribute} << " register "
                                    << c.register_set << " = " << int{c.value});
    // A fresh copy for each case keeps one case's register from leaking into the next.
    std::array<uint8_t, 16> palette = kDefaultEgaPalette;
    if (c.register_set >= 0) palette[c.register_set] = c.value;
    const ShownCell cell = ShownCellOf('A', c.attribute, Adapter::kEga, palette);
    EXPECT_EQ(cell.glyph, 'A');
    EXPECT_EQ(cell.pen.fg, Rgb(c.fg));
    EXPECT_EQ(cell.pen.bg, Rgb(c.bg));
  }
}

// The PC has blue in bit 0 and red in bit 2, ANSI the reverse, so these two bits trade places
// while green and brightness stay. Attribute 0x4E has foreground 14 (1110), which becomes 11
// (1011), and background 4, which becomes 1.
TEST(ScreenDiff, CgaColoursAreSwappedIntoAnsiOrder) {
  struct Case {
    uint8_t attribute;
    uint32_t fg;
    uint32_t bg;
  };
  const Case cases[] = {
      {0x07, 7, 0},   {0x01, 4, 0},  // PC blue is ANSI 4
      {0x04, 1, 0},                  // PC red is ANSI 1
      {0x06, 3, 0},   {0x03, 6, 0},  {0x05, 5, 0},  {0x02, 2, 0},
      {0x0E, 11, 0},  {0x09, 12, 0}, {0x0C, 9, 0},  {0x1F, 15, 4},
      {0x4E, 11, 1},  {0xC0, 0, 9},  // bit 7: bright background
      {0x90, 0, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "attribute " << std::hex << int{c.attribute});
    const ShownCell cell = ShownCellOf('A', c.attribute, Adapter::kCga, kDefaultEgaPalette);
    EXPECT_EQ(cell.pen.fg, Ansi(c.fg));
    EXPECT_EQ(cell.pen.bg, Ansi(c.bg));
  }
}

TEST(ScreenDiff, MonoAttributesShowAsAnMdaShowsThem) {
  struct Case {
    uint8_t attribute;
    uint8_t glyph;  // what is shown of an 'A'
    bool bold;
    bool underline;
    bool reverse;
  };
  const Case cases[] = {
      {0x07, 'A', false, false, false}, {0x0F, 'A', true, false, false},
      {0x70, 'A', false, false, true},  {0xF0, 'A', false, false, true},
      {0x78, 'A', false, false, true},  {0x01, 'A', false, true, false},
      {0x09, 'A', true, true, false},   {0x71, 'A', false, true, false},
      {0x00, ' ', false, false, false}, {0x08, ' ', false, false, false},
      {0x80, ' ', false, false, false}, {0x88, ' ', false, false, false},
      {0x7F, 'A', true, false, false},  // other combinations are normal video
      {0x87, 'A', false, false, false}, {0x17, 'A', false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "attribute " << std::hex << int{c.attribute});
    const ShownCell cell = ShownCellOf('A', c.attribute, Adapter::kMono, kDefaultEgaPalette);
    // The four invisible attributes are expected as a blank glyph, not as a pen that hides the
    // letter.
    EXPECT_EQ(cell.glyph, c.glyph);
    // Mono cells keep the terminal's default colours; only bold, underline and reverse tell them
    // apart.
    EXPECT_EQ(cell.pen.fg, Colour{});
    EXPECT_EQ(cell.pen.bg, Colour{});
    EXPECT_EQ(cell.pen.bold, c.bold);
    EXPECT_EQ(cell.pen.underline, c.underline);
    EXPECT_EQ(cell.pen.reverse, c.reverse);
  }
}

TEST(ScreenDiff, PointerIsDrawnXor77OverTheShownPageOnly) {
  Video video(Adapter::kCga);
  video.SetAttribute(0x1E);
  video.SetCursor(5, 10);
  video.Write("X");
  const PageMemory before = video.page(0);
  const Screen screen = ScreenOf(video, CellPos{5, 10});
  // Row 5, column 10 is index (5 - 1) * 80 + (10 - 1), and its attribute there is 0x1E ^ 0x77 =
  // 0x69.
  EXPECT_EQ(screen.cells[4 * 80 + 9], ShownCellOf('X', 0x1E ^ 0x77, Adapter::kCga, kDefaultEgaPalette));
  EXPECT_EQ(screen.cells[4 * 80 + 10], ShownCellOf(' ', 0x07, Adapter::kCga, kDefaultEgaPalette));
  // The pointer belongs to the built screen only; page memory must not keep its inverted
  // attribute.
  EXPECT_EQ(video.page(0), before);

  const Screen without = ScreenOf(video, std::nullopt);
  EXPECT_EQ(without.cells[4 * 80 + 9], ShownCellOf('X', 0x1E, Adapter::kCga, kDefaultEgaPalette));
  // A position off the page must draw nothing. Unchecked, 1,81 would give index 80, which is row
  // 2, column 1, and 26,1 would give 2000, one past the last cell.
  for (const CellPos off : {CellPos{0, 1}, CellPos{26, 1}, CellPos{1, 81}, CellPos{-3, -3}}) {
    SCOPED_TRACE(testing::Message() << "pointer at " << off.row << "," << off.col);
    EXPECT_EQ(ScreenOf(video, off).cells, without.cells);
  }
}

TEST(ScreenDiff, MonoPointerShowsReverse) {
  const Video video(Adapter::kMono);
  const Screen screen = ScreenOf(video, CellPos{1, 1});
  // An attribute of 0x07 under the pointer becomes 0x07 ^ 0x77 = 0x70, which is reverse video in
  // the mono table.
  EXPECT_TRUE(screen.cells[0].pen.reverse);
}

TEST(ScreenDiff, ScreenIsTheShownPageWithItsCursor) {
  Video video(Adapter::kEga);
  ASSERT_TRUE(video.SetPages(1, 2));
  video.SetCursor(3, 4);
  video.Write("hidden");
  ASSERT_TRUE(video.SetPages(2, 2));
  video.SetCursor(9, 8);
  video.Write("shown");
  // Writing goes back to page 1 while page 2 stays shown, so a screen taken from the written page
  // would fail here.
  ASSERT_TRUE(video.SetPages(1, 2));
  const Screen screen = ScreenOf(video, std::nullopt);
  EXPECT_EQ(screen.cells[8 * 80 + 7].glyph, 's');
  EXPECT_EQ(screen.cells[2 * 80 + 3].glyph, ' ');
  EXPECT_EQ(screen.cursor_row, 9);
  // Five letters from column 8 leave page 2's cursor at column 13; page 1's own cursor is
  // elsewhere.
  EXPECT_EQ(screen.cursor_col, 13);
}

TEST(ScreenDiff, CursorShapeDecidesBlockOrUnderline) {
  struct Case {
    bool visible;
    int start_line;
    int end_line;
    CursorLook look;
  };
  const Case cases[] = {
      {true, 5, 7, CursorLook::kBlock},       // the programs' typing cursor
      {true, 0, 7, CursorLook::kBlock},       {true, 6, 7, CursorLook::kUnderline},  // the BIOS's
      {true, 11, 12, CursorLook::kUnderline}, {false, 5, 7, CursorLook::kHidden},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "visible " << c.visible << " lines " << c.start_line << "-"
                                    << c.end_line);
    Video video(Adapter::kEga);
    video.SetCursorVisible(c.visible);
    video.SetCursorShape(c.start_line, c.end_line);
    EXPECT_EQ(ScreenOf(video, std::nullopt).cursor, c.look);
  }
}

TEST(ScreenDiff, ChangedRunsAreTheChangedCellsOfEachRow) {
  struct Case {
    const char* name;
    std::vector<CellPos> changed;
    std::vector<CellRun> runs;
  };
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one cell", {{10, 20}}, {{10, 20, 1}}},
      {"adjacent cells", {{3, 5}, {3, 6}, {3, 7}}, {{3, 5, 3}}},
      {"a gap", {{3, 5}, {3, 7}}, {{3, 5, 1}, {3, 7, 1}}},
      {"across a row end", {{4, 80}, {5, 1}}, {{4, 80, 1}, {5, 1, 1}}},
      {"corners", {{25, 80}, {1, 1}}, {{1, 1, 1}, {25, 80, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frame before{};
    Frame after{};
    // 4,80 and 5,1 land on the neighbouring indexes 319 and 320, yet a run must end with its row.
    // The corners are set last one first, and the runs still come in screen order.
    for (const CellPos& p : c.changed) after[(p.row - 1) * 80 + (p.col - 1)].glyph = 'x';
    EXPECT_EQ(ChangedRuns(before, after), c.runs);
  }
}

TEST(ScreenDiff, AColourAloneIsAChange) {
  Frame before{};
  Frame after{};
  after[81].pen.bg = Ansi(4);
  after[82].pen.underline = true;
  // Indexes 81 and 82 are row 2, columns 2 and 3. They differ in separate pen fields but still
  // join into one run.
  EXPECT_EQ(ChangedRuns(before, after), (std::vector<CellRun>{{2, 2, 2}}));
}

TEST(ScreenDiff, WholeFrameIsEveryRow) {
  const std::vector<CellRun> runs = WholeFrameRuns();
  // This must stop the test on a wrong size, since the loop indexes all 25 runs.
  ASSERT_EQ(runs.size(), 25u);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(runs[row - 1], (CellRun{row, 1, 80}));
}

// What a terminal one row short needs to see of row 1: more than the top
// edge of a frame.
TEST(ScreenDiff, RowOneIsWrittenWhenItHoldsMoreThanAFramesEdge) {
  const std::string edge = "\xC9" + std::string(78, '\xCD') + "\xBB";  // ╔═...═╗
  struct Case {
    const char* name;
    std::string row_one;      // written from column 1
    uint8_t attribute;        // of row 1
    uint8_t row_two;          // the attribute of row 2, the frame's side and its line
    bool written;
  };
  const Case cases[] = {
      {"a banner frame's top edge", edge, 0x1B, 0x1B, false},
      {"a blank row, as a cleared screen", std::string(80, ' '), 0x1B, 0x1B, false},
      {"single lines and a divider", "\xDA\xC4\xC2\xC4\xBF", 0x1B, 0x1B, false},
      {"an edge drawn in ASCII", "+-----=====_____|+", 0x1B, 0x1B, false},
      {"the edge and a blank in another colour beside it", edge.substr(0, 79), 0x1B, 0x1B, false},
      {"the edge above a highlighted line 2", edge, 0x1B, 0x30, false},
      {"a title in the edge", "\xC9\xCD[ SCANNER ]\xCD\xBB", 0x1B, 0x1B, true},
      {"the idle blanker's line", "     Press <Space> to restore screen for QelMenu:     ", 0x70, 0x07, true},
      {"the field of a line edited there", "\xB0\xB0\xB0", 0x1B, 0x1B, true},
      {"the edge highlighted in another colour", edge, 0x30, 0x1B, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Video video(Adapter::kEga);
    // Row 1 is blanked in 0x07 first, so a text shorter than 80 columns, such as the 79-column
    // edge, leaves blanks of another colour beside it.
    PutText(video, 1, 1, 0x07, std::string(80, ' '));
    PutText(video, 1, 1, c.attribute, c.row_one);
    PutText(video, 2, 1, c.row_two, "\xBA                                  ");  // the frame's side
    // Row 3 keeps the frame's colour, 0x1B, even when row 2 is highlighted in 0x30. An edge in
    // 0x1B then still matches the frame, while an edge in 0x30 above 0x1B rows counts as written.
    PutText(video, 3, 1, 0x1B, "\xCC");
    EXPECT_EQ(RowOneWritten(video.page(0)), c.written);
  }
}

}  // namespace
}  // namespace qel
