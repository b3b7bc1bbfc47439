#pragma once
// Reading the system's DOS text files the two ways the programs did: the item
// read (INPUT #) and the line read (LINE INPUT #). The reader works on the
// whole file's bytes; CP437 bytes pass through untouched.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qel {

// The longest item, or line of one item, a reader of the menu shell or the
// launcher keeps; the longest line of up to four such items, in quotes and
// with their commas. What a reader kept can so always be written back.
inline constexpr size_t kLineLimit = 4096;
inline constexpr size_t kRecordLimit = 4 * (kLineLimit + 3);

// Bytes after the Ctrl-Z that ends the text, as in a binary file: a reader
// never sees them, and a rewrite would lose them.
bool HoldsBytesAfterTheEnd(std::string_view bytes);

class TextReader {
 public:
  // A Ctrl-Z (1Ah) ends the file there, as DOS editors wrote it. A line or
  // item longer than line_limit is cut to it (the rest of the line or item
  // is skipped), which cut() tells.
  explicit TextReader(std::string bytes, size_t line_limit = SIZE_MAX);
  // As above, over bytes the caller holds, which must outlive the reader and
  // stay where they are; the caller may write over those already read.
  static TextReader Over(std::string_view bytes, size_t line_limit = SIZE_MAX);
  // A reader that holds its bytes reads them where they are.
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Items end at a comma or a line end (CR LF, LF or a lone CR). Blanks and
  // line ends in front of an item are skipped, so a comma at the end of a
  // line makes no empty item; trailing blanks of an item are dropped. An item
  // that starts with a double quote runs to the next double quote (line ends
  // included), and what follows it up to the comma or line end is skipped.
  // Finding the end of the file after a comma gives one last empty item.
  // Returns kDosOk or kDosInputPastEnd; a failed read leaves `item` alone.
  int ReadItem(std::string& item);

  // One whole line, unchanged, without its line end. Returns kDosOk or
  // kDosInputPastEnd; a failed read leaves `line` alone.
  int ReadLine(std::string& line);
  // As ReadLine, the line seen in place: valid while the reader lives.
  int ReadLineView(std::string_view& line);
  // The bytes read from, up to the first Ctrl-Z.
  std::string_view bytes() const { return bytes_; }

  // EOF(): no bytes are left (an empty item may still be owed after a comma).
  bool AtEnd() const { return pos_ == bytes_.size(); }
  // Bytes not read yet.
  size_t Remaining() const { return bytes_.size() - pos_; }
  // Whether a line or item read so far was cut to the line limit.
  bool cut() const { return cut_; }

 private:
  bool AtLineEnd() const;
  void SkipLineEnd();
  size_t FindItemEnd() const;

  TextReader(std::string owned, std::string_view bytes, size_t line_limit);

  std::string owned_;       // the bytes of a reader that holds its own
  std::string_view bytes_;  // up to the first Ctrl-Z
  size_t pos_ = 0;
  bool item_owed_ = false;  // the last item ended at a comma
  size_t line_limit_;
  bool cut_ = false;
};

}  // namespace qel
