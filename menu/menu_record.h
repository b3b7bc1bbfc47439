#pragma once
// The records of a select file: one line each (the path definition, the
// entries). The writer ends a line with an empty item when the last command
// is empty ("<A>,DIR,,"), and an item read would take the next line's first
// item for it, since a comma at the end of a line makes no item. So each
// record is one line, split into items as the item read splits them.

#include <initializer_list>
#include <string>

#include "common/text_reader.h"

namespace qel {

// Skips lines that hold nothing but blanks (as the item read skips them),
// then fills the items from the next line; items the line lacks are empty,
// items beyond are ignored, items longer than kLineLimit are cut to it
// (which sets `cut`). Returns kDosOk, or kDosInputPastEnd when no line is
// left, which leaves the items alone.
int ReadMenuRecord(TextReader& reader, std::initializer_list<std::string*> items, bool* cut = nullptr);

}  // namespace qel
