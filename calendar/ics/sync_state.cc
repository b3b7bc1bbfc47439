/*
 * Turns the sync state into text and back, one "key value" pair to a line under a fixed header. An
 * item line opens a record, and the name, uid and schedule lines after it belong to that record
 * until the next item. The reader is strict: an unknown key or a malformed value refuses the whole
 * text.
 */
#include "calendar/ics/sync_state.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <string>

namespace qel {

namespace {

constexpr std::string_view kHeader = "QELCLDR.SYN 1";

void Field(std::string& text, std::string_view key, std::string_view value) {
  text.append(key);
  text += ' ';
  text.append(value);
  text += '\n';
}

bool Split(std::string_view line, std::string_view& key, std::string_view& value) {
  // Only the first blank separates, so a value may hold blanks itself or be empty.
  const size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return false;
  key = line.substr(0, blank);
  value = line.substr(blank + 1);
  return true;
}

bool ReadStamp(std::string_view value, SyncRecord& record) {
  const std::string fields(value);
  char kind[8] = {};
  uint64_t size = 0;
  int64_t mtime = 0;
  uint64_t inode = 0;
  uint64_t hash = 0;
  int used = 0;
  // %n is not counted among the five conversions. It gives the length consumed, which must be the
  // whole value: "single x" leaves two characters over and is refused. %7s leaves room in kind for
  // the terminating zero.
  if (std::sscanf(fields.c_str(), "%" SCNu64 " %" SCNd64 " %" SCNu64 " %16" SCNx64 " %7s%n", &size, &mtime, &inode,
                  &hash, kind, &used) != 5 ||
      static_cast<size_t>(used) != fields.size()) {
    return false;
  }
  const std::string_view k = kind;
  if (k != "single" && k != "series") return false;
  record.stamp = {size, mtime, inode, hash};
  record.series = k == "series";
  return true;
}

}  // namespace

// The same state gives the same bytes, which lets RunSync compare this text with the one it read
// and skip the write when they are equal.
std::string SyncStateText(const SyncState& state) {
  std::string text(kHeader);
  text += '\n';
  Field(text, "vdir", state.vdir);
  Field(text, "year", std::to_string(state.year));
  for (const SyncRecord& record : state.records) {
    char stamp[128];
    std::snprintf(stamp, sizeof stamp, "%" PRIu64 " %" PRId64 " %" PRIu64 " %016" PRIx64 " %s", record.stamp.size,
                  record.stamp.mtime_ns, record.stamp.inode, record.stamp.hash, record.series ? "series" : "single");
    // Must come before the other fields of the record, since the reader attaches them to the last
    // item opened.
    Field(text, "item", stamp);
    Field(text, "name", record.name);
    Field(text, "uid", record.uid);
    for (const SyncLine& line : record.lines) {
      if (line.occurrence.empty()) {
        Field(text, "line", line.text);
      } else {
        // Written as "occurrence 20270119T170000 text"; the reader splits the value again at its
        // first blank, so the occurrence itself must hold none.
        Field(text, "occurrence", line.occurrence + " " + line.text);
      }
    }
  }
  return text;
}

bool ReadSyncStateText(std::string_view text, SyncState& state) {
  // Parsing fills a local copy, so on failure the caller is left with an empty state, not half a
  // one.
  state = {};
  SyncState read;
  bool header = false;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // A state is written whole, each line ended: one cut short is no state.
    if (end == std::string_view::npos) return false;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (!header) {
      if (line != kHeader) return false;
      header = true;
      continue;
    }
    std::string_view key;
    std::string_view value;
    if (!Split(line, key, value)) return false;
    if (key == "vdir") {
      read.vdir = value;
    } else if (key == "year") {
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), read.year);
      // The number must fill the value: "2027x" stops early and is refused.
      if (error != std::errc() || end != value.data() + value.size()) return false;
    } else if (key == "item") {
      read.records.emplace_back();
      if (!ReadStamp(value, read.records.back())) return false;
    } else if (read.records.empty()) {
      return false;
    } else if (key == "name") {
      read.records.back().name = value;
    } else if (key == "uid") {
      read.records.back().uid = value;
    } else if (key == "line") {
      read.records.back().lines.push_back({std::string(value), ""});
    } else if (key == "occurrence") {
      std::string_view occurrence;
      std::string_view line_text;
      if (!Split(value, occurrence, line_text)) return false;
      read.records.back().lines.push_back({std::string(line_text), std::string(occurrence)});
    } else {
      return false;
    }
  }
  // Reached without a header when the text is empty, which is no state either.
  if (!header) return false;
  state = std::move(read);
  return true;
}

}  // namespace qel
