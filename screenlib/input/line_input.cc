#include "screenlib/input/line_input.h"

namespace qel {

namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEsc = 27;

void EraseLast(Pc& pc, std::string& line) {
  line.pop_back();
  pc.video.SetCursor(pc.video.cursor_row(), pc.video.cursor_col() - 1);
  pc.video.Write(" ");
  pc.video.SetCursor(pc.video.cursor_row(), pc.video.cursor_col() - 1);
}

}  // namespace

std::string ReadTypedLine(Pc& pc, int max_length) {
  const TextWanted text_wanted(pc.keyboard);  // a paste is typed into the line
  std::string line;
  for (;;) {
    BiosKey key;
    if (!pc.TakeKey(key)) continue;
    if (key.ascii == kEnter) return line;
    if (key.ascii == kBackspace) {
      if (!line.empty()) EraseLast(pc, line);
    } else if (key.ascii == kEsc) {
      while (!line.empty()) EraseLast(pc, line);
    } else if (key.ascii >= ' ' && static_cast<int>(line.size()) < max_length) {
      line.push_back(static_cast<char>(key.ascii));
      pc.video.Write(std::string(1, static_cast<char>(key.ascii)));
    }
  }
}

}  // namespace qel
