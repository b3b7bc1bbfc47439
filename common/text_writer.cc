#include "common/text_writer.h"

namespace qel {

void TextWriter::Line(std::string_view text) {
  bytes_.append(text);
  bytes_.append("\r\n");
}

}  // namespace qel
