#pragma once
// What a two-way sync of the schedule with a vdir does, decided from three
// views and nothing else: the state of the last sync (which item stood for
// which lines), the items in the vdir now, and the schedule's lines now.
// No file is touched here; the plan says what to write.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qel {

// One schedule line an item stands for. occurrence is the RECURRENCE-ID
// value of the occurrence a line of a repeating item shows ("20270119T170000",
// in the zone of the item's start), empty for any other line.
struct SyncLine {
  std::string text;
  std::string occurrence;
  bool operator==(const SyncLine&) const = default;
};

// What tells a vdir item's file from its next version without reading it
// (size, time, inode), and what tells it after reading (a hash of its bytes).
struct ItemStamp {
  uint64_t size = 0;
  int64_t mtime_ns = 0;
  uint64_t inode = 0;
  uint64_t hash = 0;
  bool SameFile(const ItemStamp& other) const {
    return size == other.size && mtime_ns == other.mtime_ns && inode == other.inode;
  }
};

// One item known to the state: its file name in the vdir, its UID, its
// file as the last sync left it, and the lines it stands for. series: a
// repeating event whose lines are its occurrences.
struct SyncRecord {
  std::string name;
  std::string uid;
  ItemStamp stamp;
  std::vector<SyncLine> lines;
  bool series = false;
};

// An item in the vdir now. read: it was read and its lines found (it is
// new, or its file changed); otherwise it is the file the state knows.
struct VdirNow {
  std::string uid;
  ItemStamp stamp;
  bool read = false;
  std::vector<SyncLine> lines;
  bool series = false;
};

// A vdir item the sync writes (a temporary file renamed into place).
struct ItemWrite {
  enum class Kind {
    kFromLines,   // a new item (or a single one rewritten) made of `lines`
    kSeriesEdit,  // the repeating item's file as it is, with overrides and exceptions
  };
  Kind kind = Kind::kFromLines;
  std::string name;
  std::string uid;
  std::vector<std::string> lines;                     // kFromLines
  std::vector<std::pair<std::string, std::string>> overrides;  // occurrence -> its line now
  std::vector<std::string> exceptions;                // occurrences deleted here (EXDATE)
  size_t record = 0;  // the plan's record whose stamp the written file gives
};

struct SyncCounts {
  int added_here = 0;  // lines added to the schedule from new items
  int changed_here = 0;
  int deleted_here = 0;
  int added_there = 0;  // items made from new lines
  int changed_there = 0;
  int deleted_there = 0;
  int both_changed = 0;  // both versions kept
};

struct SyncPlan {
  std::vector<SyncRecord> records;  // the state after the sync
  std::vector<ItemWrite> writes;
  std::vector<std::string> deletes;  // file names
  std::vector<std::string> remove_here;  // lines to take out of the schedule (a copy each)
  std::vector<std::string> add_here;     // lines to file, by the import's rules
  SyncCounts counts;
};

struct SyncInputs {
  std::vector<SyncRecord> known;      // the state of the last sync
  std::map<std::string, VdirNow> there;  // every item of the vdir, by file name
  std::vector<std::string> here;      // every line of the schedule now (no end marker)
  // A line the schedule holds once however often it is filed (a dated line
  // in the store): it stands for every item that gives it.
  std::function<bool(const std::string&)> held_once;
  // A UID for a new item; its file is UID.ics.
  std::function<std::string()> new_uid;
};

SyncPlan PlanSync(const SyncInputs& inputs);

}  // namespace qel
