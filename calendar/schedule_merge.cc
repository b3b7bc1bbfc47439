/*
 * Joins two texts of the schedule that started from the same base by counting how often each line
 * stands in the three texts, not by comparing positions. TextLines splits a text into its lines
 * and the bytes from a Ctrl-Z on, Copies holds one line's counts, and Kept turns them into the
 * number of copies to write. The lines and the map's keys are views into the bytes of the three
 * TextLines, so those must stay in place until the merged text is built.
 */
#include "calendar/schedule_merge.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "calendar/schedule.h"
#include "common/text_reader.h"
#include "common/text_writer.h"
#include "platform/dos/dos.h"

namespace qel {

namespace {

constexpr char kEndOfText = '\x1A';

// A text's lines as a load files them, seen in the reader's bytes.
struct TextLines {
  explicit TextLines(std::string_view bytes)
      : after_end(bytes.substr(std::min(bytes.find(kEndOfText), bytes.size()))),
        reader(std::string(bytes.substr(0, bytes.size() - after_end.size()))) {
    std::string_view line;
    while (reader.ReadLineView(line) == kDosOk) {
      if (line.size() > kScheduleLineLength) line = line.substr(0, kScheduleLineLength);
      if (!line.empty()) lines.push_back(line);
    }
    if (!lines.empty() && lines.back() == kScheduleEndMarker) lines.pop_back();
  }

  // Declared before the reader because members are initialised in this order and the reader's text
  // is cut by the size of after_end.
  std::string_view after_end;
  TextReader reader;
  std::vector<std::string_view> lines;
};

struct Copies {
  int base = 0;
  int mine = 0;
  int theirs = 0;
  int written = 0;
};

// How many copies of a line the merge keeps: each side's change from the
// base, the larger where both went the same way.
int Kept(const Copies& copies) {
  const int mine = copies.mine - copies.base;
  const int theirs = copies.theirs - copies.base;
  // The plain sum serves sides that went opposite ways: base 2, mine 3, theirs 1 gives +1 - 1 and
  // keeps 2. Where both added one to base 0, the larger change keeps 1, not 2; where both deleted
  // the one copy, -1 is counted once.
  int change = mine + theirs;
  if (mine >= 0 && theirs >= 0) change = std::max(mine, theirs);
  if (mine <= 0 && theirs <= 0) change = std::min(mine, theirs);
  return std::max(copies.base + change, 0);
}

}  // namespace

std::string MergeScheduleTexts(std::string_view base, std::string_view mine, std::string_view theirs) {
  const TextLines base_lines(base);
  const TextLines mine_lines(mine);
  const TextLines their_lines(theirs);
  std::unordered_map<std::string_view, Copies> copies;
  for (std::string_view line : base_lines.lines) ++copies[line].base;
  for (std::string_view line : mine_lines.lines) ++copies[line].mine;
  for (std::string_view line : their_lines.lines) ++copies[line].theirs;

  TextWriter merged;
  for (const TextLines* side : {&mine_lines, &their_lines}) {
    for (std::string_view line : side->lines) {
      // The written count is shared by both passes, so their pass adds just the copies that mine
      // did not already supply.
      Copies& of_line = copies[line];
      if (of_line.written >= Kept(of_line)) continue;
      ++of_line.written;
      merged.Line(line);
    }
  }
  merged.Line(kScheduleEndMarker);
  std::string bytes = merged.bytes();
  bytes += their_lines.after_end != base_lines.after_end ? their_lines.after_end : mine_lines.after_end;
  return bytes;
}

}  // namespace qel
