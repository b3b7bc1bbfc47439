#pragma once
// Reading the system's DOS text files the two ways the programs did: the item
// read (INPUT #) and the line read (LINE INPUT #). The reader works on the
// whole file's bytes; CP437 bytes pass through untouched.

#include <cstddef>
#include <string>
#include <string_view>

namespace qel {

class TextReader {
 public:
  // A Ctrl-Z (1Ah) ends the file there, as DOS editors wrote it.
  explicit TextReader(std::string bytes);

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

 private:
  bool AtLineEnd() const;
  void SkipLineEnd();
  size_t FindItemEnd() const;

  std::string bytes_;  // up to the first Ctrl-Z
  size_t pos_ = 0;
  bool item_owed_ = false;  // the last item ended at a comma
};

}  // namespace qel
