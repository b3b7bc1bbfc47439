/*
 * Turns a display file's bytes into the shell's DisplayLines and back, in two zones: items up to
 * the end marker, plain lines after it. ReadDisplayFile fetches the bytes and ReadDisplayBytes
 * parses them; SaveDisplayFile stamps the menu key, has DisplayFileBytes build the text and
 * rewrites the file. A save depends on what the last read left in the shell: DisplayCount marks
 * the border between the zones, and DisplayFileUnclean and DisplayFileRead go to the rewrite.
 */
#include "menu/display_file.h"

#include <algorithm>
#include <utility>

#include "common/text_reader.h"
#include "common/text_writer.h"
#include "menu/menu_file_io.h"

namespace qel {
namespace {

constexpr size_t kKeyColumn = 77;
constexpr size_t kLineWidth = 80;
constexpr size_t kKeyPlaceInName = 8;  // "QELMENUQ.DAT"

// Item reads into slots 1-25, stopping after the end marker; `last` is the
// last slot filled.
int ReadDisplayItems(TextReader& reader, Shell& shell, int& last) {
  // Slots count from 1. A marker in slot 5 gives DisplayCount 4 and last 5, and stays in its slot
  // so that a save writes it back.
  for (int slot = 1; slot <= kDisplayRows; ++slot) {
    if (const int err = reader.ReadItem(shell.DisplayLines[slot]); err != kDosOk) return err;
    if (shell.DisplayLines[slot] == kDisplayEndMarker) {
      shell.DisplayCount = static_cast<int16_t>(slot - 1);
      last = slot;
      return kDosOk;
    }
  }
  shell.DisplayCount = kDisplayRows;
  last = kDisplayRows;
  return kDosOk;
}

}  // namespace

std::string DisplayFilePath(const Shell& shell) { return shell.MenuPath + "\\" + shell.DisplayFileName; }

DisplayRead ReadDisplayBytes(std::string bytes, Shell& shell) {
  shell.DisplayLines = {};
  // Must come before the reader is made, which moves the bytes away.
  shell.DisplayFileUnclean = HoldsBytesAfterTheEnd(bytes);
  TextReader reader(std::move(bytes), kLineLimit);
  int last = 0;
  if (const int err = ReadDisplayItems(reader, shell, last); err != kDosOk) {
    shell.ErrorCode = static_cast<int16_t>(err);
    shell.PendingMessage = " <  DISPLAY FILE '" + shell.MenuPath + "\\QELMENU.DAT' CORRUPT OR MISSING! > ";
    return DisplayRead::kCorrupt;
  }
  for (int slot = last + 1; slot <= kDisplaySlots && !reader.AtEnd(); ++slot) {
    reader.ReadLine(shell.DisplayLines[slot]);
  }
  // The lines left over would vanish with the next save, so the file counts as unclean and its old
  // form is kept as a backup.
  if (!reader.AtEnd()) {
    shell.PendingMessage += "[ Only 50 lines of " + shell.DisplayFileName + " are kept! ]";
    shell.DisplayFileUnclean = true;
  }
  if (reader.cut()) shell.DisplayFileUnclean = true;
  return DisplayRead::kLoaded;
}

DisplayRead ReadDisplayFile(Dos& dos, Shell& shell) {
  shell.DisplayLines = {};
  shell.DisplayFileUnclean = false;
  std::string bytes;
  bool cut = false;
  if (ReadMenuFile(dos, shell, DisplayFilePath(shell), kDisplayFileLines, bytes, &cut, &shell.DisplayFileRead) !=
      kDosOk) {
    shell.PathPart.clear();
    return DisplayRead::kNotOpened;
  }
  const DisplayRead read = ReadDisplayBytes(std::move(bytes), shell);
  // Joined with the flag rather than assigned, since ReadDisplayBytes has just set it from the
  // bytes alone and cannot know of a cut made while fetching them.
  shell.DisplayFileUnclean = shell.DisplayFileUnclean || cut;
  return read;
}

void StampMenuKey(Shell& shell) {
  const std::string& name = shell.DisplayFileName;
  // "QELMENUQ.DAT" has Q in eighth place; "QELMENU.DAT" has the dot there and gets no stamp.
  if (name.size() < kKeyPlaceInName || name[kKeyPlaceInName - 1] == '.' || shell.DisplayCount < 2) return;
  std::string& line = shell.DisplayLines[2];
  if (line.size() < kLineWidth) line.resize(kLineWidth, ' ');
  line[kKeyColumn - 1] = name[kKeyPlaceInName - 1];
}

std::string DisplayFileBytes(const Shell& shell) {
  int last = kDisplaySlots;
  while (last > 0 && shell.DisplayLines[last].empty()) --last;
  // Every item is written, even an empty one: the reader takes as many.
  last = std::max(last, static_cast<int>(shell.DisplayCount));
  TextWriter out;
  // The lines up to the end marker are items, an empty one in quotes, since
  // the item read skips a blank line; those after it are lines.
  for (int slot = 1; slot <= last; ++slot) {
    const std::string& line = shell.DisplayLines[slot];
    // The marker lies in slot DisplayCount + 1, so it goes out as a plain line.
    if (slot > shell.DisplayCount) {
      out.Line(line);
    } else {
      out.Line(line.empty() ? "\"\"" : ItemText(line));
    }
  }
  return out.bytes();
}

int SaveDisplayFile(Dos& dos, Shell& shell) {
  StampMenuKey(shell);
  return RewriteMenuFile(dos, shell, DisplayFilePath(shell), shell.DisplayFileName, DisplayFileBytes(shell),
                         shell.DisplayFileUnclean, shell.DisplayFileRead);
}

int ReadDisplayTemplate(std::string bytes, Shell& shell) {
  shell.DisplayLines = {};
  TextReader reader(std::move(bytes));
  int last = 0;
  // Lines after the marker are not read, and on an error DisplayCount keeps its earlier value.
  return ReadDisplayItems(reader, shell, last);
}

}  // namespace qel
