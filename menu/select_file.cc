/*
 * Translates between the select file's text and the shell's path definition, header, entries and
 * trailer, in that fixed order. Reading fills the shell in place, so a failure part way leaves
 * what was read before it. SelectFileUnclean collects the signs that the file and the shell's
 * picture of it differ, and SaveSelectFile passes it on with the file identity taken at the read.
 * Templates take a shorter route that leaves the shell's own path alone.
 */
#include "menu/select_file.h"

#include <utility>

#include "common/text_reader.h"
#include "common/text_writer.h"
#include "menu/entry_index.h"
#include "menu/menu_file_io.h"
#include "menu/menu_record.h"
#include "common/text_case.h"

namespace qel {
namespace {

// The run-time's "Subscript out of range": a trailer line beyond slot 100.
constexpr int kSubscriptOutOfRange = 9;

constexpr int kHeaderLines = 4;
constexpr int kLastSlot = kSelectSlots - 1;

// The line's first five characters become "<KEY>"; a shorter line becomes
// "<KEY>" itself, so that it still marks the key line.
std::string WithKeyMark(const std::string& line) {
  // For example, "Keys: A-Z" becomes "<KEY> A-Z", and "ab" becomes "<KEY>".
  return std::string(kKeyLineMark) + (line.size() > kKeyLineMark.size() ? line.substr(kKeyLineMark.size()) : "");
}

// Up to four line reads, stopping once slot 4 holds the key line.
int ReadHeader(TextReader& reader, Shell& shell) {
  // A line with KEY in any case goes to slot 4 wherever it comes, so when it follows the banner
  // directly, slots 2 and 3 stay empty. Another line beginning with "<" is dropped, though it
  // still counts as one of the four.
  auto& table = shell.SelectTable;
  for (int n = 1; n <= kHeaderLines; ++n) {
    std::string line;
    if (const int err = reader.ReadLine(line); err != kDosOk) return err;
    if (UpperCase(line).find("KEY") != std::string::npos) {
      table[kKeyLineSlot] = WithKeyMark(line);
    } else if (!line.starts_with('<')) {
      table[n] = std::move(line);
    }
    if (table[kKeyLineSlot].starts_with(kKeyLineMark)) break;
  }
  return kDosOk;
}

int ReadEntry(TextReader& reader, MenuEntry& entry, bool* cut = nullptr) {
  return ReadMenuRecord(reader, {&entry.label, &entry.commands[0], &entry.commands[1], &entry.commands[2]}, cut);
}

int ReadSelectLines(TextReader& reader, Shell& shell) {
  auto& table = shell.SelectTable;
  bool& cut = shell.SelectFileUnclean;
  if (const int err = ReadMenuRecord(reader, {&table[kPathSlot], &shell.MenuPath, &shell.PathPart}, &cut);
      err != kDosOk) {
    return err;
  }
  if (const int err = ReadHeader(reader, shell); err != kDosOk) return err;
  for (MenuEntry& entry : shell.entries) {
    if (const int err = ReadEntry(reader, entry, &cut); err != kDosOk) return err;
  }
  if (const int err = reader.ReadItem(table[kEndMarkerSlot]); err != kDosOk) return err;
  // A wrong end marker does not fail the read: the message is set and the trailer is still taken.
  if (table[kEndMarkerSlot] != kSelectEndMarker) {
    shell.PendingMessage = kSelectCorruptMessage;
    shell.SelectFileUnclean = true;
  }

  for (int slot = kFirstTrailerSlot;; ++slot) {
    // The loop ends at an empty line or an error; the bound is tested before the slot is used, so
    // nothing is written past the table.
    if (slot > kLastSlot) return kSubscriptOutOfRange;
    if (const int err = reader.ReadLine(table[slot]); err != kDosOk) return err;
    if (table[slot].empty()) return kDosOk;
  }
}

// Lines are cut to kRecordLimit, the items of records to kLineLimit.
int ReadSelectText(std::string bytes, Shell& shell) {
  TextReader reader(std::move(bytes), kRecordLimit);
  const int err = ReadSelectLines(reader, shell);
  if (reader.cut()) shell.SelectFileUnclean = true;
  return err;
}

// The label with the menu's bracket pair at its first character and at the
// character after the key(s); places beyond the label are left alone.
std::string BracketedLabel(std::string label, int entry, const Shell& shell) {
  // With a one-character key the closing place is 2, so "<A> Text" with the pair "[" and "]"
  // becomes "[A] Text".
  const size_t close_at = kEntryKeys[entry].size() + 1;
  if (!shell.OpenBracket.empty() && !label.empty()) label[0] = shell.OpenBracket[0];
  if (!shell.CloseBracket.empty() && close_at < label.size()) label[close_at] = shell.CloseBracket[0];
  return label;
}

}  // namespace

int ReadSelectBytes(std::string bytes, Shell& shell) {
  shell.SelectTable = {};
  shell.entries = {};
  // Checked while bytes still holds the text; the call below moves it away.
  shell.SelectFileUnclean = HoldsBytesAfterTheEnd(bytes);
  const int err = ReadSelectText(std::move(bytes), shell);
  if (err != kDosOk) shell.SelectFileUnclean = true;
  return err;
}

int ReadSelectFile(Dos& dos, Shell& shell) {
  shell.SelectTable = {};
  shell.entries = {};
  shell.SelectFileUnclean = false;
  std::string bytes;
  bool cut = false;
  int err = ReadMenuFile(dos, shell, shell.SelectFileName, kSelectFileLines, bytes, &cut, &shell.SelectFileRead);
  if (err == kDosOk) {
    err = ReadSelectBytes(std::move(bytes), shell);
    // ReadSelectBytes sets the flag afresh, so the cut reported by ReadMenuFile is added after it.
    shell.SelectFileUnclean = shell.SelectFileUnclean || cut;
  }
  if (err != kDosOk) {
    shell.ErrorCode = static_cast<int16_t>(err);
    // An empty PathPart makes PathDefinitionIncomplete true, which leads to the path prompt.
    shell.PathPart.clear();
  }
  return err;
}

std::string SelectFileBytes(const Shell& shell) {
  const auto& table = shell.SelectTable;
  TextWriter out;
  out.Line(ItemsText({table[kPathSlot], shell.MenuPath, shell.PathPart}));
  out.Line(shell.banner);
  // Empty header slots are left out, and the reader still finds the entries because it stops at
  // the key line.
  for (const int slot : {2, 3}) {
    if (!table[slot].empty()) out.Line(table[slot]);
  }
  out.Line(WithKeyMark(table[kKeyLineSlot]));
  for (int i = 0; i < kEntryCount; ++i) {
    const MenuEntry& entry = shell.entries[i];
    out.Line(ItemsText({BracketedLabel(entry.label, i, shell), entry.commands[0], entry.commands[1],
                        entry.commands[2]}));
  }
  out.Line(kSelectEndMarker);
  // The trailer ends with an empty line, and never runs into slot 100, so
  // that the reader can take the file back.
  for (int slot = kFirstTrailerSlot; slot < kLastSlot && !table[slot].empty(); ++slot) {
    out.Line(table[slot]);
  }
  out.Line("");
  return out.bytes();
}

int SaveSelectFile(Dos& dos, Shell& shell) {
  return RewriteMenuFile(dos, shell, shell.SelectFileName, shell.SelectFileName, SelectFileBytes(shell),
                         shell.SelectFileUnclean, shell.SelectFileRead);
}

int ReadSelectTemplate(std::string bytes, Shell& shell) {
  auto& table = shell.SelectTable;
  table = {};
  shell.entries = {};
  TextReader reader(std::move(bytes));
  // Read only to move past them: the shell's own MenuPath and PathPart stay as they are.
  std::string dropped_path, dropped_part;
  if (const int err = ReadMenuRecord(reader, {&table[kPathSlot], &dropped_path, &dropped_part});
      err != kDosOk) {
    return err;
  }
  for (const int slot : {kBannerSlot, kKeyLineSlot}) {
    if (const int err = reader.ReadLine(table[slot]); err != kDosOk) return err;
  }
  int entry = 0;
  for (; entry < kEntryCount; ++entry) {
    if (const int err = ReadEntry(reader, shell.entries[entry]); err != kDosOk) return err;
    if (shell.entries[entry].label == kSelectEndMarker) break;
  }
  // Starts at the record that held the end marker: with the marker in fourth place, entries 0 to 2
  // are kept, and entry 3 onward gets a bare key label and no commands.
  for (; entry < kEntryCount; ++entry) {
    shell.entries[entry] = {"<" + std::string(kEntryKeys[entry]) + ">", {}};
  }
  table[kEndMarkerSlot] = kSelectEndMarker;
  return kDosOk;
}

}  // namespace qel
