#include "platform/terminal/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <fstream>
#include <string>

namespace qel {
namespace {

// Every byte against a table made apart from ours (iconv's CP437, and the
// PC's code chart for the control range): tests/tools/cp437_glyphs.sh.
TEST(Cp437, GlyphsThePcShows) {
  std::ifstream table(std::string(QEL_FIXTURES) + "/cp437_glyphs.txt");
  ASSERT_TRUE(table.is_open());
  int next = 0;
  std::string line;
  while (std::getline(table, line)) {
    const size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const int byte = std::stoi(line.substr(0, tab), nullptr, 16);
    ASSERT_EQ(byte, next++);
    EXPECT_EQ(Utf8Of(static_cast<uint8_t>(byte)), line.substr(tab + 1)) << "byte " << line.substr(0, tab);
  }
  EXPECT_EQ(next, 256);
}

// Decodes one UTF-8 sequence; -1 when it is not exactly one valid one.
char32_t DecodeOne(std::string_view s) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const auto cont = [&](size_t i) { return (b(i) & 0xC0) == 0x80; };
  if (s.size() == 1 && b(0) < 0x80) return b(0);
  if (s.size() == 2 && (b(0) & 0xE0) == 0xC0 && cont(1)) {
    const char32_t c = (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    return c >= 0x80 ? c : -1;
  }
  if (s.size() == 3 && (b(0) & 0xF0) == 0xE0 && cont(1) && cont(2)) {
    const char32_t c = (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    return c >= 0x800 ? c : -1;
  }
  return -1;
}

TEST(Cp437, EveryByteIsOneCharacterAndNoneIsAControlCode) {
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(testing::Message() << "byte " << std::hex << byte);
    const std::string_view utf8 = Utf8Of(static_cast<uint8_t>(byte));
    EXPECT_EQ(DecodeOne(utf8), GlyphOf(static_cast<uint8_t>(byte)));
    for (const char c : utf8) {
      const auto u = static_cast<unsigned char>(c);
      EXPECT_FALSE(u < 0x20 || u == 0x7F) << "control byte " << int{u};
    }
    const char32_t glyph = GlyphOf(static_cast<uint8_t>(byte));
    EXPECT_FALSE(glyph >= 0x80 && glyph < 0xA0) << "C1 control";
  }
}

TEST(Cp437, TypedCharactersComeBackToTheirByte) {
  for (int byte = 1; byte < 256; ++byte) {
    SCOPED_TRACE(testing::Message() << "byte " << std::hex << byte);
    EXPECT_EQ(Cp437FromUnicode(GlyphOf(static_cast<uint8_t>(byte))), byte);
  }
  // ASCII, its control codes included, is itself.
  for (int code = 0; code < 0x80; ++code) EXPECT_EQ(Cp437FromUnicode(static_cast<char32_t>(code)), code);
}

TEST(Cp437, LookAlikesAndStrangers) {
  struct Case {
    char32_t typed;
    std::optional<uint8_t> byte;
  };
  const Case cases[] = {
      {0x03B2, 0xE1},          // Greek beta
      {0x03BC, 0xE6},          // Greek mu
      {0x2126, 0xEA},          // ohm sign
      {0x03A9, 0xEA},          // Greek capital omega, the glyph itself
      {0x20AC, std::nullopt},  // euro sign
      {0x4F60, std::nullopt},  // a CJK ideograph
      {0x1F600, std::nullopt}, // an emoji
      {0x110000, std::nullopt},
      {0x85, std::nullopt},  // C1 control
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<uint32_t>(c.typed));
    EXPECT_EQ(Cp437FromUnicode(c.typed), c.byte);
  }
}

// Text from other programs: CP437's own characters as their bytes, the rest
// as iconv's near form or "?", each counted; bytes that are no UTF-8 are "?".
TEST(Cp437, TextFromUtf8TransliteratesAndCounts) {
  struct Case {
    const char* utf8;
    const char* cp437;
    int32_t near;
    int32_t unknown;
  };
  const Case cases[] = {
      {"Zahnarzt M\u00fcller", "Zahnarzt M\x81ller", 0, 0},
      {"10\u201312 Uhr", "10-12 Uhr", 1, 0},  // en dash
      {"5 \u20ac", "5 EUR", 1, 0},
      {"\u0141\u00f3d\u017a", "L\xa2" "dz", 2, 0},  // the C locale's tables alone give "?" for these
      {"\u201cquoted\u201d \u2122", "\"quoted\" (TM)", 3, 0},
      {"Party \U0001F389", "Party ?", 0, 1},
      {"\u4f60\u597d", "??", 0, 2},
      {"a?b", "a?b", 0, 0},
      {"bad \xff byte, cut \xc3", "bad ? byte, cut ?", 0, 2},
      {"overlong \xc0\xaf, surrogate \xed\xa0\x80", "overlong ??, surrogate ???", 0, 5},
      {"\u03b2 beta, \u03a9 omega", "\xe1 beta, \xea omega", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    Transliteration counts;
    EXPECT_EQ(TextFromUtf8(c.utf8, &counts), c.cp437);
    EXPECT_EQ(counts.near, c.near);
    EXPECT_EQ(counts.unknown, c.unknown);
  }
}

TEST(Cp437, Utf8TextIsValidAndHoldsAWideCharacter) {
  struct Case {
    const char* text;
    bool utf8;
  };
  const Case cases[] = {
      {"Zahnarzt M\xc3\xbcller", true},
      {"Dentist 10:00", false},          // ASCII is CP437 as it stands
      {"Zahnarzt M\x81ller", false},     // CP437 from DOS
      {"\xc9\xcd\xcd\xbb box", false},   // CP437 box corners: no valid UTF-8
      {"M\xc3\xbcller \x81", false},      // mostly UTF-8, one CP437 byte
      {"\xf0\x9f\x8e\x89", true},
      {"\xed\xa0\x80", false},            // a surrogate
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsUtf8Text(c.text), c.utf8);
  }
}

TEST(Cp437, EveryGlyphIsOneColumnWide) {
  const std::string saved = std::setlocale(LC_CTYPE, nullptr);
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr && std::setlocale(LC_CTYPE, "en_US.UTF-8") == nullptr) {
    GTEST_SKIP() << "no UTF-8 locale";
  }
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(testing::Message() << "byte " << std::hex << byte);
    const std::string_view utf8 = Utf8Of(static_cast<uint8_t>(byte));
    std::mbstate_t state{};
    wchar_t wc = 0;
    const size_t used = std::mbrtowc(&wc, utf8.data(), utf8.size(), &state);
    EXPECT_EQ(used, utf8.size());
    EXPECT_EQ(wcwidth(wc), 1);
  }
  std::setlocale(LC_CTYPE, saved.c_str());
}

}  // namespace
}  // namespace qel
