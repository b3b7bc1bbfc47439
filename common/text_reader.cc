#include "common/text_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/dos/dos.h"

namespace qel {

namespace {

constexpr char kEndOfFile = '\x1A';

}  // namespace

bool HoldsBytesAfterTheEnd(std::string_view bytes) {
  const size_t eof = bytes.find(kEndOfFile);
  return eof != std::string_view::npos && bytes.find_first_not_of(kEndOfFile, eof) != std::string_view::npos;
}

TextReader::TextReader(std::string owned, std::string_view bytes, size_t line_limit)
    : owned_(std::move(owned)), bytes_(owned_.empty() ? bytes : std::string_view(owned_)), line_limit_(line_limit) {
  bytes_ = bytes_.substr(0, bytes_.find(kEndOfFile));
}

TextReader::TextReader(std::string bytes, size_t line_limit) : TextReader(std::move(bytes), {}, line_limit) {}

TextReader TextReader::Over(std::string_view bytes, size_t line_limit) { return TextReader({}, bytes, line_limit); }

bool TextReader::AtLineEnd() const { return bytes_[pos_] == '\r' || bytes_[pos_] == '\n'; }

// Pre: pos_ is at a line end or at the end of the file.
void TextReader::SkipLineEnd() {
  if (AtEnd()) return;
  if (bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n') ++pos_;
  ++pos_;
}

size_t TextReader::FindItemEnd() const {
  // One pass over the bytes, where find_first_of would try each byte
  // against the set in turn.
  const auto separates = [](char c) { return c == ',' || c == '\r' || c == '\n'; };
  size_t end = pos_;
  while (end < bytes_.size() && !separates(bytes_[end])) ++end;
  return end;
}

int TextReader::ReadItem(std::string& item) {
  while (!AtEnd() && (bytes_[pos_] == ' ' || AtLineEnd())) ++pos_;
  if (AtEnd()) {
    if (!item_owed_) return kDosInputPastEnd;
    item_owed_ = false;
    item.clear();
    return kDosOk;
  }

  if (bytes_[pos_] == '"') {
    const size_t open = pos_ + 1;
    size_t close = bytes_.find('"', open);
    if (close == std::string_view::npos) close = bytes_.size();
    item.assign(bytes_, open, close - open);
    pos_ = close < bytes_.size() ? close + 1 : close;
    pos_ = FindItemEnd();
  } else {
    const size_t start = pos_;
    pos_ = FindItemEnd();
    size_t end = pos_;
    while (end > start && bytes_[end - 1] == ' ') --end;
    item.assign(bytes_, start, end - start);
  }

  if (item.size() > line_limit_) {
    item.resize(line_limit_);
    cut_ = true;
  }
  item_owed_ = !AtEnd() && bytes_[pos_] == ',';
  if (item_owed_) {
    ++pos_;
  } else {
    SkipLineEnd();
  }
  return kDosOk;
}

int TextReader::ReadLineView(std::string_view& line) {
  if (AtEnd()) return kDosInputPastEnd;
  // The next LF, then a CR before it: two block scans, where find_first_of
  // tries each byte against the set in turn.
  const char* begin = bytes_.data() + pos_;
  size_t length = bytes_.size() - pos_;
  if (const void* lf = std::memchr(begin, '\n', length)) length = static_cast<size_t>(static_cast<const char*>(lf) - begin);
  if (const void* cr = std::memchr(begin, '\r', length)) length = static_cast<size_t>(static_cast<const char*>(cr) - begin);
  line = std::string_view(begin, std::min(length, line_limit_));
  cut_ = cut_ || length > line_limit_;
  pos_ += length;
  SkipLineEnd();
  item_owed_ = false;
  return kDosOk;
}

int TextReader::ReadLine(std::string& line) {
  std::string_view view;
  if (const int err = ReadLineView(view); err != kDosOk) return err;
  line.assign(view);
  return kDosOk;
}

}  // namespace qel
