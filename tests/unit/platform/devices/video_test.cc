/*
 * Checks the in-memory text screen: its pages of character and attribute pairs, the cursor, the
 * palette and the limits each adapter sets. Text goes to the output page at that page's own
 * cursor, while the shown page is chosen separately, so the tests read page memory directly to see
 * where bytes landed. Calls that ask for a page or palette the adapter lacks return false and
 * leave the state as it was. Each test builds its own Video, and a generation counter tells that
 * something has changed.
 */
#include "platform/devices/video.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace qel {
namespace {

// Rows and columns count from 1. The result is unsigned, so byte 0xFF compares equal to 0xFF and
// not to -1; the const reference picks the read-only page access, which works on const objects
// too.
uint8_t CharAt(const Video& video, int page, int row, int col) {
  return video.page(page)[CellOffset(row, col)];
}
uint8_t AttrAt(const Video& video, int page, int row, int col) {
  // A cell is two bytes, the character first and its attribute right after it.
  return video.page(page)[CellOffset(row, col) + 1];
}

TEST(Video, EveryPageStartsBlankInGreyOnBlack) {
  // The EGA has the most pages of the three adapters, so it is the one used to look at the whole
  // page memory.
  const Video video(Adapter::kEga);
  for (int page = 0; page < kMaxPages; ++page) {
    for (int offset = 0; offset < kPageBytes; offset += 2) {
      ASSERT_EQ(video.page(page)[offset], ' ') << "page " << page << " offset " << offset;
      ASSERT_EQ(video.page(page)[offset + 1], 0x07) << "page " << page << " offset " << offset;
    }
  }
}

TEST(Video, ModeAndPageCountFollowTheAdapter) {
  struct Case {
    Adapter adapter;
    int mode;
    int pages;
  };
  const Case cases[] = {{Adapter::kEga, 3, 8}, {Adapter::kCga, 3, 4}, {Adapter::kMono, 7, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(AdapterName(c.adapter));
    const Video video(c.adapter);
    EXPECT_EQ(video.mode(), c.mode);
    EXPECT_EQ(video.page_count(), c.pages);
  }
}

TEST(Video, SetPagesFailsForAPageTheAdapterLacks) {
  struct Case {
    Adapter adapter;
    int output_page;
    int shown_page;
    bool ok;
  };
  const Case cases[] = {
      {Adapter::kEga, 1, 0, true},   {Adapter::kEga, 7, 7, true},   {Adapter::kEga, 8, 0, false},
      {Adapter::kEga, 0, 8, false},  {Adapter::kEga, -1, 0, false}, {Adapter::kCga, 3, 1, true},
      {Adapter::kCga, 4, 0, false},  {Adapter::kCga, 0, 4, false},  {Adapter::kMono, 0, 0, true},
      {Adapter::kMono, 1, 0, false}, {Adapter::kMono, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << AdapterName(c.adapter) << " SetPages(" << c.output_page << ", "
                                    << c.shown_page << ")");
    Video video(c.adapter);
    EXPECT_EQ(video.SetPages(c.output_page, c.shown_page), c.ok);
    // Pages count from 0, so a count of 8 allows 0 to 7. After a refused call both numbers are
    // still 0, where a new Video starts.
    EXPECT_EQ(video.output_page(), c.ok ? c.output_page : 0);
    EXPECT_EQ(video.shown_page(), c.ok ? c.shown_page : 0);
  }
}

TEST(Video, CopyPageCopiesEveryCellAndFailsForAMissingPage) {
  Video video(Adapter::kCga);
  ASSERT_TRUE(video.SetPages(1, 0));
  video.SetAttribute(0x1E);
  // Two bytes from column 79 fill the last two cells of the page, so a copy that stops short of
  // the end would show in the comparison.
  video.SetCursor(25, 79);
  video.Write("ab");
  ASSERT_TRUE(video.CopyPage(1, 0));
  EXPECT_EQ(video.page(0), video.page(1));

  // This is a copy, not a reference, so it still holds the old contents after the failing calls.
  // Page 3 is the last one a CGA has: the first call lacks its target, the second its source.
  const PageMemory before = video.page(3);
  EXPECT_FALSE(video.CopyPage(1, 4));
  EXPECT_FALSE(video.CopyPage(4, 3));
  EXPECT_EQ(video.page(3), before);

  Video mono(Adapter::kMono);
  EXPECT_FALSE(mono.CopyPage(0, 1));
  // Copying a page onto itself is allowed.
  EXPECT_TRUE(mono.CopyPage(0, 0));
}

// The cursor moves on after each byte, from column 80 to column 1 of the next row, but stays put
// on the last cell. So "xyz" at 3,79 fills 3,79 and 3,80, puts z at 4,1 and leaves the cursor at
// 4,2, while "123" at 25,80 leaves just the 3.
TEST(Video, WriteWrapsAtColumn80AndNeverScrollsAtRow25) {
  struct Case {
    int row;
    int col;
    std::string text;
    int last_row;  // where the last byte lands
    int last_col;
    int end_row;  // the cursor afterwards
    int end_col;
  };
  const Case cases[] = {
      {1, 1, "abc", 1, 3, 1, 4},
      {3, 79, "xyz", 4, 1, 4, 2},       // wraps to the next row
      {24, 80, "pq", 25, 1, 25, 2},     // onto row 25
      {25, 79, "ab", 25, 80, 25, 80},   // the last cell; the cursor stays on it
      {25, 80, "123", 25, 80, 25, 80},  // each byte overwrites the last cell
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "\"" << c.text << "\" at " << c.row << "," << c.col);
    Video video(Adapter::kEga);
    // The marker sits in the top row, which a scroll would push out, and at column 41, which none
    // of the cases write to. It is written before the attribute changes, so it keeps 0x07.
    video.SetCursor(1, 41);
    video.Write("top");
    video.SetAttribute(0x4E);
    video.SetCursor(c.row, c.col);
    video.Write(c.text);
    EXPECT_EQ(CharAt(video, 0, c.last_row, c.last_col), c.text.back());
    EXPECT_EQ(AttrAt(video, 0, c.last_row, c.last_col), 0x4E);
    EXPECT_EQ(video.cursor_row(), c.end_row);
    EXPECT_EQ(video.cursor_col(), c.end_col);
    EXPECT_EQ(CharAt(video, 0, 1, 41), 't') << "the screen scrolled";
    EXPECT_EQ(AttrAt(video, 0, 1, 41), 0x07) << "the screen scrolled";
  }
}

TEST(Video, WriteTakesEveryByteAsAGlyph) {
  Video video(Adapter::kEga);
  video.SetCursor(5, 5);
  // The explicit length is needed because the text holds a zero byte, where a plain C string would
  // end. Six bytes from column 5 leave the cursor at 11; acting on the carriage return or the
  // backspace would move it elsewhere.
  video.Write(std::string("\r\n\x07\x08\x00\xff", 6));
  EXPECT_EQ(video.cursor_col(), 11);
  EXPECT_EQ(CharAt(video, 0, 5, 5), '\r');
  EXPECT_EQ(CharAt(video, 0, 5, 9), 0x00);
  EXPECT_EQ(CharAt(video, 0, 5, 10), 0xFF);
}

TEST(Video, OutputGoesToTheOutputPageWithItsOwnCursor) {
  Video video(Adapter::kEga);
  video.SetCursor(10, 10);
  ASSERT_TRUE(video.SetPages(1, 0));
  // Page 1 has not been written to, so its cursor is still home, whatever was set on page 0.
  EXPECT_EQ(video.cursor_row(), 1);
  video.SetCursor(2, 3);
  video.Write("Z");
  EXPECT_EQ(CharAt(video, 1, 2, 3), 'Z');
  EXPECT_EQ(CharAt(video, 0, 2, 3), ' ');
  EXPECT_EQ(video.cursor_row_of(0), 10);
  EXPECT_EQ(video.cursor_col_of(0), 10);
  EXPECT_EQ(video.cursor_col_of(1), 4);
}

TEST(Video, SetCursorClampsToTheScreen) {
  struct Case {
    int row, col, want_row, want_col;
  };
  // Row and column are clamped independently: -5,40 keeps its column and only the row becomes 1.
  const Case cases[] = {{0, 0, 1, 1}, {26, 81, 25, 80}, {-5, 40, 1, 40}, {12, 200, 12, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "SetCursor(" << c.row << ", " << c.col << ")");
    Video video(Adapter::kCga);
    video.SetCursor(c.row, c.col);
    EXPECT_EQ(video.cursor_row(), c.want_row);
    EXPECT_EQ(video.cursor_col(), c.want_col);
    video.Write("x");  // must stay inside the page
  }
}

TEST(Video, ClearBlanksOnlyTheOutputPageInTheCurrentColourAndHomesItsCursor) {
  Video video(Adapter::kEga);
  ASSERT_TRUE(video.SetPages(2, 0));
  video.SetCursor(7, 7);
  video.Write("keep?");
  video.SetAttribute(0x57);
  video.Clear();
  for (int offset = 0; offset < kPageBytes; offset += 2) {
    ASSERT_EQ(video.page(2)[offset], ' ');
    ASSERT_EQ(video.page(2)[offset + 1], 0x57);
  }
  EXPECT_EQ(video.cursor_row(), 1);
  EXPECT_EQ(video.cursor_col(), 1);
  // Page 0 keeps the starting attribute, so the clear did not spill over to the shown page.
  EXPECT_EQ(AttrAt(video, 0, 1, 1), 0x07);
}

TEST(Video, PaletteLoadWorksOnlyOnAnEga) {
  const std::array<uint8_t, 16> palette4 = {0, 1, 2, 3, 4, 8, 20, 7, 56, 9, 18, 27, 36, 38, 54, 63};
  for (const Adapter adapter : {Adapter::kEga, Adapter::kCga, Adapter::kMono}) {
    SCOPED_TRACE(AdapterName(adapter));
    Video video(adapter);
    EXPECT_EQ(video.palette(), kDefaultEgaPalette);
    const bool ok = video.LoadPalette(palette4);
    EXPECT_EQ(ok, adapter == Adapter::kEga);
    // A refused load leaves the default palette in place, even though these adapters make no use
    // of the values offered.
    EXPECT_EQ(video.palette(), ok ? palette4 : kDefaultEgaPalette);
  }
}

TEST(Video, PaletteValuesKeepTheirSixBits) {
  Video video(Adapter::kEga);
  std::array<uint8_t, 16> values{};
  values[3] = 0xFF;
  ASSERT_TRUE(video.LoadPalette(values));
  // The upper two bits are dropped, 0xFF & 0x3F = 0x3F, and the load still succeeds.
  EXPECT_EQ(video.palette()[3], 0x3F);
}

TEST(Video, CursorStartsAsTheBiosLeavesIt) {
  const Video colour(Adapter::kCga);
  EXPECT_TRUE(colour.cursor_visible());
  EXPECT_EQ(colour.cursor_start_line(), 6);
  EXPECT_EQ(colour.cursor_end_line(), 7);
  const Video mono(Adapter::kMono);
  EXPECT_EQ(mono.cursor_start_line(), 11);
  EXPECT_EQ(mono.cursor_end_line(), 12);
}

// A call counts as a change even when the contents stay equal, as when the default palette is
// loaded again or one blank page is copied over another. For page memory, the byte is stored
// through what page() returns, so asking for a writable page has to move the counter.
TEST(Video, GenerationMovesOnEveryChange) {
  struct Case {
    const char* name;
    std::function<void(Video&)> change;
  };
  const Case cases[] = {
      {"Write", [](Video& v) { v.Write("a"); }},
      {"Clear", [](Video& v) { v.Clear(); }},
      {"SetCursor", [](Video& v) { v.SetCursor(3, 3); }},
      {"SetCursorVisible", [](Video& v) { v.SetCursorVisible(false); }},
      {"SetCursorShape", [](Video& v) { v.SetCursorShape(5, 7); }},
      {"SetPages", [](Video& v) { v.SetPages(0, 1); }},
      {"CopyPage", [](Video& v) { v.CopyPage(1, 0); }},
      {"LoadPalette", [](Video& v) { v.LoadPalette(kDefaultEgaPalette); }},
      {"page memory", [](Video& v) { v.page(0)[0] = 'x'; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Video video(Adapter::kEga);
    const uint64_t before = video.generation();
    c.change(video);
    EXPECT_NE(video.generation(), before);
  }
}

}  // namespace
}  // namespace qel
