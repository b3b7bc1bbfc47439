#include "platform/terminal/cp437.h"

#include <iconv.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace qel {

namespace {

// One row per CP437 byte: the Unicode character that shows its glyph.
constexpr char32_t kGlyphs[] = {
    0x0020,  // 00 shown as a blank
    0x263A,  // 01 ☺ WHITE SMILING FACE
    0x263B,  // 02 ☻ BLACK SMILING FACE
    0x2665,  // 03 ♥ BLACK HEART SUIT
    0x2666,  // 04 ♦ BLACK DIAMOND SUIT
    0x2663,  // 05 ♣ BLACK CLUB SUIT
    0x2660,  // 06 ♠ BLACK SPADE SUIT
    0x2022,  // 07 • BULLET
    0x25D8,  // 08 ◘ INVERSE BULLET
    0x25CB,  // 09 ○ WHITE CIRCLE
    0x25D9,  // 0A ◙ INVERSE WHITE CIRCLE
    0x2642,  // 0B ♂ MALE SIGN
    0x2640,  // 0C ♀ FEMALE SIGN
    0x266A,  // 0D ♪ EIGHTH NOTE
    0x266B,  // 0E ♫ BEAMED EIGHTH NOTES
    0x263C,  // 0F ☼ WHITE SUN WITH RAYS
    0x25BA,  // 10 ► BLACK RIGHT-POINTING POINTER
    0x25C4,  // 11 ◄ BLACK LEFT-POINTING POINTER
    0x2195,  // 12 ↕ UP DOWN ARROW
    0x203C,  // 13 ‼ DOUBLE EXCLAMATION MARK
    0x00B6,  // 14 ¶ PILCROW SIGN
    0x00A7,  // 15 § SECTION SIGN
    0x25AC,  // 16 ▬ BLACK RECTANGLE
    0x21A8,  // 17 ↨ UP DOWN ARROW WITH BASE
    0x2191,  // 18 ↑ UPWARDS ARROW
    0x2193,  // 19 ↓ DOWNWARDS ARROW
    0x2192,  // 1A → RIGHTWARDS ARROW
    0x2190,  // 1B ← LEFTWARDS ARROW
    0x221F,  // 1C ∟ RIGHT ANGLE
    0x2194,  // 1D ↔ LEFT RIGHT ARROW
    0x25B2,  // 1E ▲ BLACK UP-POINTING TRIANGLE
    0x25BC,  // 1F ▼ BLACK DOWN-POINTING TRIANGLE
    0x0020,  // 20 SPACE
    0x0021,  // 21 ! EXCLAMATION MARK
    0x0022,  // 22 " QUOTATION MARK
    0x0023,  // 23 # NUMBER SIGN
    0x0024,  // 24 $ DOLLAR SIGN
    0x0025,  // 25 % PERCENT SIGN
    0x0026,  // 26 & AMPERSAND
    0x0027,  // 27 ' APOSTROPHE
    0x0028,  // 28 ( LEFT PARENTHESIS
    0x0029,  // 29 ) RIGHT PARENTHESIS
    0x002A,  // 2A * ASTERISK
    0x002B,  // 2B + PLUS SIGN
    0x002C,  // 2C , COMMA
    0x002D,  // 2D - HYPHEN-MINUS
    0x002E,  // 2E . FULL STOP
    0x002F,  // 2F / SOLIDUS
    0x0030,  // 30 0 DIGIT ZERO
    0x0031,  // 31 1 DIGIT ONE
    0x0032,  // 32 2 DIGIT TWO
    0x0033,  // 33 3 DIGIT THREE
    0x0034,  // 34 4 DIGIT FOUR
    0x0035,  // 35 5 DIGIT FIVE
    0x0036,  // 36 6 DIGIT SIX
    0x0037,  // 37 7 DIGIT SEVEN
    0x0038,  // 38 8 DIGIT EIGHT
    0x0039,  // 39 9 DIGIT NINE
    0x003A,  // 3A : COLON
    0x003B,  // 3B ; SEMICOLON
    0x003C,  // 3C < LESS-THAN SIGN
    0x003D,  // 3D = EQUALS SIGN
    0x003E,  // 3E > GREATER-THAN SIGN
    0x003F,  // 3F ? QUESTION MARK
    0x0040,  // 40 @ COMMERCIAL AT
    0x0041,  // 41 A LATIN CAPITAL LETTER A
    0x0042,  // 42 B LATIN CAPITAL LETTER B
    0x0043,  // 43 C LATIN CAPITAL LETTER C
    0x0044,  // 44 D LATIN CAPITAL LETTER D
    0x0045,  // 45 E LATIN CAPITAL LETTER E
    0x0046,  // 46 F LATIN CAPITAL LETTER F
    0x0047,  // 47 G LATIN CAPITAL LETTER G
    0x0048,  // 48 H LATIN CAPITAL LETTER H
    0x0049,  // 49 I LATIN CAPITAL LETTER I
    0x004A,  // 4A J LATIN CAPITAL LETTER J
    0x004B,  // 4B K LATIN CAPITAL LETTER K
    0x004C,  // 4C L LATIN CAPITAL LETTER L
    0x004D,  // 4D M LATIN CAPITAL LETTER M
    0x004E,  // 4E N LATIN CAPITAL LETTER N
    0x004F,  // 4F O LATIN CAPITAL LETTER O
    0x0050,  // 50 P LATIN CAPITAL LETTER P
    0x0051,  // 51 Q LATIN CAPITAL LETTER Q
    0x0052,  // 52 R LATIN CAPITAL LETTER R
    0x0053,  // 53 S LATIN CAPITAL LETTER S
    0x0054,  // 54 T LATIN CAPITAL LETTER T
    0x0055,  // 55 U LATIN CAPITAL LETTER U
    0x0056,  // 56 V LATIN CAPITAL LETTER V
    0x0057,  // 57 W LATIN CAPITAL LETTER W
    0x0058,  // 58 X LATIN CAPITAL LETTER X
    0x0059,  // 59 Y LATIN CAPITAL LETTER Y
    0x005A,  // 5A Z LATIN CAPITAL LETTER Z
    0x005B,  // 5B [ LEFT SQUARE BRACKET
    0x005C,  // 5C \ REVERSE SOLIDUS
    0x005D,  // 5D ] RIGHT SQUARE BRACKET
    0x005E,  // 5E ^ CIRCUMFLEX ACCENT
    0x005F,  // 5F _ LOW LINE
    0x0060,  // 60 ` GRAVE ACCENT
    0x0061,  // 61 a LATIN SMALL LETTER A
    0x0062,  // 62 b LATIN SMALL LETTER B
    0x0063,  // 63 c LATIN SMALL LETTER C
    0x0064,  // 64 d LATIN SMALL LETTER D
    0x0065,  // 65 e LATIN SMALL LETTER E
    0x0066,  // 66 f LATIN SMALL LETTER F
    0x0067,  // 67 g LATIN SMALL LETTER G
    0x0068,  // 68 h LATIN SMALL LETTER H
    0x0069,  // 69 i LATIN SMALL LETTER I
    0x006A,  // 6A j LATIN SMALL LETTER J
    0x006B,  // 6B k LATIN SMALL LETTER K
    0x006C,  // 6C l LATIN SMALL LETTER L
    0x006D,  // 6D m LATIN SMALL LETTER M
    0x006E,  // 6E n LATIN SMALL LETTER N
    0x006F,  // 6F o LATIN SMALL LETTER O
    0x0070,  // 70 p LATIN SMALL LETTER P
    0x0071,  // 71 q LATIN SMALL LETTER Q
    0x0072,  // 72 r LATIN SMALL LETTER R
    0x0073,  // 73 s LATIN SMALL LETTER S
    0x0074,  // 74 t LATIN SMALL LETTER T
    0x0075,  // 75 u LATIN SMALL LETTER U
    0x0076,  // 76 v LATIN SMALL LETTER V
    0x0077,  // 77 w LATIN SMALL LETTER W
    0x0078,  // 78 x LATIN SMALL LETTER X
    0x0079,  // 79 y LATIN SMALL LETTER Y
    0x007A,  // 7A z LATIN SMALL LETTER Z
    0x007B,  // 7B { LEFT CURLY BRACKET
    0x007C,  // 7C | VERTICAL LINE
    0x007D,  // 7D } RIGHT CURLY BRACKET
    0x007E,  // 7E ~ TILDE
    0x2302,  // 7F ⌂ HOUSE
    0x00C7,  // 80 Ç LATIN CAPITAL LETTER C WITH CEDILLA
    0x00FC,  // 81 ü LATIN SMALL LETTER U WITH DIAERESIS
    0x00E9,  // 82 é LATIN SMALL LETTER E WITH ACUTE
    0x00E2,  // 83 â LATIN SMALL LETTER A WITH CIRCUMFLEX
    0x00E4,  // 84 ä LATIN SMALL LETTER A WITH DIAERESIS
    0x00E0,  // 85 à LATIN SMALL LETTER A WITH GRAVE
    0x00E5,  // 86 å LATIN SMALL LETTER A WITH RING ABOVE
    0x00E7,  // 87 ç LATIN SMALL LETTER C WITH CEDILLA
    0x00EA,  // 88 ê LATIN SMALL LETTER E WITH CIRCUMFLEX
    0x00EB,  // 89 ë LATIN SMALL LETTER E WITH DIAERESIS
    0x00E8,  // 8A è LATIN SMALL LETTER E WITH GRAVE
    0x00EF,  // 8B ï LATIN SMALL LETTER I WITH DIAERESIS
    0x00EE,  // 8C î LATIN SMALL LETTER I WITH CIRCUMFLEX
    0x00EC,  // 8D ì LATIN SMALL LETTER I WITH GRAVE
    0x00C4,  // 8E Ä LATIN CAPITAL LETTER A WITH DIAERESIS
    0x00C5,  // 8F Å LATIN CAPITAL LETTER A WITH RING ABOVE
    0x00C9,  // 90 É LATIN CAPITAL LETTER E WITH ACUTE
    0x00E6,  // 91 æ LATIN SMALL LETTER AE
    0x00C6,  // 92 Æ LATIN CAPITAL LETTER AE
    0x00F4,  // 93 ô LATIN SMALL LETTER O WITH CIRCUMFLEX
    0x00F6,  // 94 ö LATIN SMALL LETTER O WITH DIAERESIS
    0x00F2,  // 95 ò LATIN SMALL LETTER O WITH GRAVE
    0x00FB,  // 96 û LATIN SMALL LETTER U WITH CIRCUMFLEX
    0x00F9,  // 97 ù LATIN SMALL LETTER U WITH GRAVE
    0x00FF,  // 98 ÿ LATIN SMALL LETTER Y WITH DIAERESIS
    0x00D6,  // 99 Ö LATIN CAPITAL LETTER O WITH DIAERESIS
    0x00DC,  // 9A Ü LATIN CAPITAL LETTER U WITH DIAERESIS
    0x00A2,  // 9B ¢ CENT SIGN
    0x00A3,  // 9C £ POUND SIGN
    0x00A5,  // 9D ¥ YEN SIGN
    0x20A7,  // 9E ₧ PESETA SIGN
    0x0192,  // 9F ƒ LATIN SMALL LETTER F WITH HOOK
    0x00E1,  // A0 á LATIN SMALL LETTER A WITH ACUTE
    0x00ED,  // A1 í LATIN SMALL LETTER I WITH ACUTE
    0x00F3,  // A2 ó LATIN SMALL LETTER O WITH ACUTE
    0x00FA,  // A3 ú LATIN SMALL LETTER U WITH ACUTE
    0x00F1,  // A4 ñ LATIN SMALL LETTER N WITH TILDE
    0x00D1,  // A5 Ñ LATIN CAPITAL LETTER N WITH TILDE
    0x00AA,  // A6 ª FEMININE ORDINAL INDICATOR
    0x00BA,  // A7 º MASCULINE ORDINAL INDICATOR
    0x00BF,  // A8 ¿ INVERTED QUESTION MARK
    0x2310,  // A9 ⌐ REVERSED NOT SIGN
    0x00AC,  // AA ¬ NOT SIGN
    0x00BD,  // AB ½ VULGAR FRACTION ONE HALF
    0x00BC,  // AC ¼ VULGAR FRACTION ONE QUARTER
    0x00A1,  // AD ¡ INVERTED EXCLAMATION MARK
    0x00AB,  // AE « LEFT-POINTING DOUBLE ANGLE QUOTATION MARK
    0x00BB,  // AF » RIGHT-POINTING DOUBLE ANGLE QUOTATION MARK
    0x2591,  // B0 ░ LIGHT SHADE
    0x2592,  // B1 ▒ MEDIUM SHADE
    0x2593,  // B2 ▓ DARK SHADE
    0x2502,  // B3 │ BOX DRAWINGS LIGHT VERTICAL
    0x2524,  // B4 ┤ BOX DRAWINGS LIGHT VERTICAL AND LEFT
    0x2561,  // B5 ╡ BOX DRAWINGS VERTICAL SINGLE AND LEFT DOUBLE
    0x2562,  // B6 ╢ BOX DRAWINGS VERTICAL DOUBLE AND LEFT SINGLE
    0x2556,  // B7 ╖ BOX DRAWINGS DOWN DOUBLE AND LEFT SINGLE
    0x2555,  // B8 ╕ BOX DRAWINGS DOWN SINGLE AND LEFT DOUBLE
    0x2563,  // B9 ╣ BOX DRAWINGS DOUBLE VERTICAL AND LEFT
    0x2551,  // BA ║ BOX DRAWINGS DOUBLE VERTICAL
    0x2557,  // BB ╗ BOX DRAWINGS DOUBLE DOWN AND LEFT
    0x255D,  // BC ╝ BOX DRAWINGS DOUBLE UP AND LEFT
    0x255C,  // BD ╜ BOX DRAWINGS UP DOUBLE AND LEFT SINGLE
    0x255B,  // BE ╛ BOX DRAWINGS UP SINGLE AND LEFT DOUBLE
    0x2510,  // BF ┐ BOX DRAWINGS LIGHT DOWN AND LEFT
    0x2514,  // C0 └ BOX DRAWINGS LIGHT UP AND RIGHT
    0x2534,  // C1 ┴ BOX DRAWINGS LIGHT UP AND HORIZONTAL
    0x252C,  // C2 ┬ BOX DRAWINGS LIGHT DOWN AND HORIZONTAL
    0x251C,  // C3 ├ BOX DRAWINGS LIGHT VERTICAL AND RIGHT
    0x2500,  // C4 ─ BOX DRAWINGS LIGHT HORIZONTAL
    0x253C,  // C5 ┼ BOX DRAWINGS LIGHT VERTICAL AND HORIZONTAL
    0x255E,  // C6 ╞ BOX DRAWINGS VERTICAL SINGLE AND RIGHT DOUBLE
    0x255F,  // C7 ╟ BOX DRAWINGS VERTICAL DOUBLE AND RIGHT SINGLE
    0x255A,  // C8 ╚ BOX DRAWINGS DOUBLE UP AND RIGHT
    0x2554,  // C9 ╔ BOX DRAWINGS DOUBLE DOWN AND RIGHT
    0x2569,  // CA ╩ BOX DRAWINGS DOUBLE UP AND HORIZONTAL
    0x2566,  // CB ╦ BOX DRAWINGS DOUBLE DOWN AND HORIZONTAL
    0x2560,  // CC ╠ BOX DRAWINGS DOUBLE VERTICAL AND RIGHT
    0x2550,  // CD ═ BOX DRAWINGS DOUBLE HORIZONTAL
    0x256C,  // CE ╬ BOX DRAWINGS DOUBLE VERTICAL AND HORIZONTAL
    0x2567,  // CF ╧ BOX DRAWINGS UP SINGLE AND HORIZONTAL DOUBLE
    0x2568,  // D0 ╨ BOX DRAWINGS UP DOUBLE AND HORIZONTAL SINGLE
    0x2564,  // D1 ╤ BOX DRAWINGS DOWN SINGLE AND HORIZONTAL DOUBLE
    0x2565,  // D2 ╥ BOX DRAWINGS DOWN DOUBLE AND HORIZONTAL SINGLE
    0x2559,  // D3 ╙ BOX DRAWINGS UP DOUBLE AND RIGHT SINGLE
    0x2558,  // D4 ╘ BOX DRAWINGS UP SINGLE AND RIGHT DOUBLE
    0x2552,  // D5 ╒ BOX DRAWINGS DOWN SINGLE AND RIGHT DOUBLE
    0x2553,  // D6 ╓ BOX DRAWINGS DOWN DOUBLE AND RIGHT SINGLE
    0x256B,  // D7 ╫ BOX DRAWINGS VERTICAL DOUBLE AND HORIZONTAL SINGLE
    0x256A,  // D8 ╪ BOX DRAWINGS VERTICAL SINGLE AND HORIZONTAL DOUBLE
    0x2518,  // D9 ┘ BOX DRAWINGS LIGHT UP AND LEFT
    0x250C,  // DA ┌ BOX DRAWINGS LIGHT DOWN AND RIGHT
    0x2588,  // DB █ FULL BLOCK
    0x2584,  // DC ▄ LOWER HALF BLOCK
    0x258C,  // DD ▌ LEFT HALF BLOCK
    0x2590,  // DE ▐ RIGHT HALF BLOCK
    0x2580,  // DF ▀ UPPER HALF BLOCK
    0x03B1,  // E0 α GREEK SMALL LETTER ALPHA
    0x00DF,  // E1 ß LATIN SMALL LETTER SHARP S
    0x0393,  // E2 Γ GREEK CAPITAL LETTER GAMMA
    0x03C0,  // E3 π GREEK SMALL LETTER PI
    0x03A3,  // E4 Σ GREEK CAPITAL LETTER SIGMA
    0x03C3,  // E5 σ GREEK SMALL LETTER SIGMA
    0x00B5,  // E6 µ MICRO SIGN
    0x03C4,  // E7 τ GREEK SMALL LETTER TAU
    0x03A6,  // E8 Φ GREEK CAPITAL LETTER PHI
    0x0398,  // E9 Θ GREEK CAPITAL LETTER THETA
    0x03A9,  // EA Ω GREEK CAPITAL LETTER OMEGA
    0x03B4,  // EB δ GREEK SMALL LETTER DELTA
    0x221E,  // EC ∞ INFINITY
    0x03C6,  // ED φ GREEK SMALL LETTER PHI
    0x03B5,  // EE ε GREEK SMALL LETTER EPSILON
    0x2229,  // EF ∩ INTERSECTION
    0x2261,  // F0 ≡ IDENTICAL TO
    0x00B1,  // F1 ± PLUS-MINUS SIGN
    0x2265,  // F2 ≥ GREATER-THAN OR EQUAL TO
    0x2264,  // F3 ≤ LESS-THAN OR EQUAL TO
    0x2320,  // F4 ⌠ TOP HALF INTEGRAL
    0x2321,  // F5 ⌡ BOTTOM HALF INTEGRAL
    0x00F7,  // F6 ÷ DIVISION SIGN
    0x2248,  // F7 ≈ ALMOST EQUAL TO
    0x00B0,  // F8 ° DEGREE SIGN
    0x2219,  // F9 ∙ BULLET OPERATOR
    0x00B7,  // FA · MIDDLE DOT
    0x221A,  // FB √ SQUARE ROOT
    0x207F,  // FC ⁿ SUPERSCRIPT LATIN SMALL LETTER N
    0x00B2,  // FD ² SUPERSCRIPT TWO
    0x25A0,  // FE ■ BLACK SQUARE
    0x00A0,  // FF NO-BREAK SPACE
};
static_assert(std::size(kGlyphs) == 256, "one glyph for each byte");

// Characters typed that look like a CP437 glyph without being its Unicode
// character.
constexpr std::pair<char32_t, uint8_t> kLookAlikes[] = {
    {0x03B2, 0xE1},  // β GREEK SMALL LETTER BETA, shown by the sharp s
    {0x03BC, 0xE6},  // μ GREEK SMALL LETTER MU, shown by the micro sign
    {0x2126, 0xEA},  // Ω OHM SIGN, shown by the capital omega
    {0x2211, 0xE4},  // ∑ N-ARY SUMMATION, shown by the capital sigma
    {0x2208, 0xEE},  // ∈ ELEMENT OF, shown by the small epsilon
};

constexpr size_t kUtf8Max = 3;  // every glyph is in the Basic Multilingual Plane

struct Utf8Glyph {
  std::array<char, kUtf8Max> bytes{};
  uint8_t length = 0;
};

constexpr Utf8Glyph EncodeUtf8(char32_t c) {
  Utf8Glyph g;
  if (c < 0x80) {
    g.bytes[0] = static_cast<char>(c);
    g.length = 1;
  } else if (c < 0x800) {
    g.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
    g.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
    g.length = 2;
  } else {
    g.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
    g.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    g.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
    g.length = 3;
  }
  return g;
}

constexpr std::array<Utf8Glyph, 256> kUtf8 = [] {
  std::array<Utf8Glyph, 256> utf8{};
  for (size_t i = 0; i < std::size(kGlyphs); ++i) utf8[i] = EncodeUtf8(kGlyphs[i]);
  return utf8;
}();

// The glyphs outside ASCII and the look-alikes, sorted by character for a
// binary search.
constexpr size_t kReverseSize = [] {
  size_t n = std::size(kLookAlikes);
  for (const char32_t c : kGlyphs) n += c >= 0x80 ? 1 : 0;
  return n;
}();

constexpr std::array<std::pair<char32_t, uint8_t>, kReverseSize> kReverse = [] {
  std::array<std::pair<char32_t, uint8_t>, kReverseSize> reverse{};
  size_t n = 0;
  for (size_t i = 0; i < std::size(kGlyphs); ++i) {
    if (kGlyphs[i] >= 0x80) reverse[n++] = {kGlyphs[i], static_cast<uint8_t>(i)};
  }
  for (const auto& look_alike : kLookAlikes) reverse[n++] = look_alike;
  std::sort(reverse.begin(), reverse.end());
  return reverse;
}();

constexpr bool NoCharacterTwice() {
  for (size_t i = 1; i < kReverse.size(); ++i) {
    if (kReverse[i - 1].first == kReverse[i].first) return false;
  }
  return true;
}
static_assert(NoCharacterTwice(), "a character may stand for one CP437 byte only");

struct CodePoint {
  char32_t code = 0;
  size_t length = 0;  // its bytes
};

// The character a text starts with, when it starts with a valid UTF-8
// sequence: none overlong, no surrogate, nothing past U+10FFFF.
std::optional<CodePoint> DecodeUtf8(std::string_view text) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(0);
  if (lead < 0x80) return CodePoint{lead, 1};
  const size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
  if (length == 0 || text.size() < length) return std::nullopt;
  char32_t code = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (byte(k) & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  return CodePoint{code, length};
}

// iconv's transliteration to ASCII, with the translit tables of C.UTF-8 (the
// C locale's own know little beyond Latin-1), opened once.
class NearForms {
 public:
  NearForms() {
    locale_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    convert_ = iconv_open("ASCII//TRANSLIT", "UTF-8");
  }
  ~NearForms() {
    if (convert_ != kNoConverter) iconv_close(convert_);
    if (locale_ != static_cast<locale_t>(nullptr)) freelocale(locale_);
  }
  NearForms(const NearForms&) = delete;
  NearForms& operator=(const NearForms&) = delete;

  // Its near form in printable ASCII; nothing when iconv has none ("?").
  std::optional<std::string> Of(char32_t code) {
    if (convert_ == kNoConverter) return std::nullopt;
    std::string utf8 = Utf8OfCode(code);
    char out[32];
    char* in = utf8.data();
    size_t in_left = utf8.size();
    char* at = out;
    size_t out_left = sizeof out;
    const locale_t before = locale_ != static_cast<locale_t>(nullptr) ? uselocale(locale_) : nullptr;
    const size_t result = iconv(convert_, &in, &in_left, &at, &out_left);
    iconv(convert_, nullptr, nullptr, nullptr, nullptr);
    if (before != static_cast<locale_t>(nullptr)) uselocale(before);
    const std::string near(out, static_cast<size_t>(at - out));
    if (result == static_cast<size_t>(-1) || in_left != 0 || near == "?") return std::nullopt;
    for (const char c : near) {
      if (c < 0x20 || c > 0x7E) return std::nullopt;
    }
    return near;
  }

 private:
  static inline const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

  static std::string Utf8OfCode(char32_t c) {
    std::string utf8;
    if (c < 0x800) {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
      utf8 += static_cast<char>(0xE0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    } else {
      utf8 += static_cast<char>(0xF0 | (c >> 18));
      utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
    return utf8;
  }

  locale_t locale_;
  iconv_t convert_;
};

std::optional<std::string> NearForm(char32_t code) {
  static NearForms near_forms;
  return near_forms.Of(code);
}

}  // namespace

char32_t GlyphOf(uint8_t cp437) { return kGlyphs[cp437]; }

std::string_view Utf8Of(uint8_t cp437) {
  const Utf8Glyph& g = kUtf8[cp437];
  return {g.bytes.data(), g.length};
}

std::optional<uint8_t> Cp437FromUnicode(char32_t code_point) {
  if (code_point < 0x80) return static_cast<uint8_t>(code_point);
  const auto it = std::lower_bound(kReverse.begin(), kReverse.end(), code_point,
                                   [](const auto& entry, char32_t c) { return entry.first < c; });
  if (it == kReverse.end() || it->first != code_point) return std::nullopt;
  return it->second;
}

std::string TextToUtf8(std::string_view cp437) {
  std::string utf8;
  utf8.reserve(cp437.size());
  for (const char c : cp437) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      utf8 += Utf8Of(byte);
    }
  }
  return utf8;
}

std::string TextFromUtf8(std::string_view utf8, Transliteration* counts) {
  std::string text;
  text.reserve(utf8.size());
  Transliteration made;
  size_t i = 0;
  while (i < utf8.size()) {
    // ASCII is the same in CP437: a run of it goes over at once.
    size_t ascii = i;
    while (ascii < utf8.size() && static_cast<uint8_t>(utf8[ascii]) < 0x80) ++ascii;
    text.append(utf8, i, ascii - i);
    i = ascii;
    if (i == utf8.size()) break;
    const std::optional<CodePoint> next = DecodeUtf8(utf8.substr(i));
    if (!next) {
      text += '?';
      ++made.unknown;
      ++i;
      continue;
    }
    i += next->length;
    if (const std::optional<uint8_t> byte = Cp437FromUnicode(next->code)) {
      text += static_cast<char>(*byte);
    } else if (const std::optional<std::string> near = NearForm(next->code)) {
      text += *near;
      ++made.near;
    } else {
      text += '?';
      ++made.unknown;
    }
  }
  if (counts != nullptr) {
    counts->near += made.near;
    counts->unknown += made.unknown;
  }
  return text;
}

bool IsUtf8Text(std::string_view text) {
  bool wide = false;
  size_t i = 0;
  while (i < text.size()) {
    if (static_cast<uint8_t>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::optional<CodePoint> next = DecodeUtf8(text.substr(i));
    if (!next) return false;
    wide = true;
    i += next->length;
  }
  return wide;
}

size_t BytesOfCharacters(std::string_view text, size_t characters) {
  size_t i = 0;
  for (size_t taken = 0; taken < characters && i < text.size(); ++taken) {
    const std::optional<CodePoint> next = DecodeUtf8(text.substr(i));
    i += next ? next->length : 1;
  }
  return i;
}

}  // namespace qel
