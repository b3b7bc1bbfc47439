#pragma once
// Code page 437, the PC's character set: every byte 00h-FFh is a glyph on
// the text screen (01h the smiley, BAh the double vertical line), so each
// has a Unicode character of one column for the terminal, and typed Unicode
// comes back to its byte.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qel {

// The character the terminal shows for a CP437 byte; 00h shows as a blank
// and FFh as a no-break space, as on the PC.
char32_t GlyphOf(uint8_t cp437);

// The UTF-8 of GlyphOf(cp437): one to three bytes, never a control byte.
std::string_view Utf8Of(uint8_t cp437);

// The CP437 byte of a typed character: ASCII as itself (control codes
// included), every glyph of the table as its byte, a few look-alikes (Greek
// beta as sharp s, ...) as the byte that shows them; nothing for the rest.
std::optional<uint8_t> Cp437FromUnicode(char32_t code_point);

// A text of the system's files as UTF-8 for other programs: ASCII (control
// codes included) as itself, every other byte as its glyph.
std::string TextToUtf8(std::string_view cp437);

// What a conversion from UTF-8 made of the characters CP437 lacks.
struct Transliteration {
  int32_t near = 0;     // given their near form ("-" for an en dash, "EUR" for the euro sign)
  int32_t unknown = 0;  // none has one: "?" (a byte that is no valid UTF-8 counts here too)
};

// UTF-8 from another program as CP437 text: each character as its byte
// (Cp437FromUnicode); one CP437 lacks as its near form by iconv's
// transliteration, in printable ASCII, or "?" when it has none; "?" for each
// byte that is no valid UTF-8. Counted in `counts` when given.
std::string TextFromUtf8(std::string_view utf8, Transliteration* counts = nullptr);

// A line typed in a Linux editor: valid UTF-8 that holds a character of more
// than one byte. Any other line of our files is CP437, as DOS wrote it.
bool IsUtf8Text(std::string_view text);

// How many bytes of `text` its first `characters` characters take, as
// TextFromUtf8 counts them: a valid UTF-8 sequence one, any other byte one.
size_t BytesOfCharacters(std::string_view text, size_t characters);

}  // namespace qel
