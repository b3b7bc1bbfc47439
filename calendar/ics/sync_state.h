#pragma once
// QELCLDR.SYN beside the schedule: what the last sync with a vdir left,
// so the next one tells who changed what since. A text file of our own,
// one field per line:
//
//   QELCLDR.SYN 1
//   vdir /home/me/.calendars/personal
//   year 2026
//   item <size> <mtime_ns> <inode> <hash, 16 hex digits> single|series
//   name <file name in the vdir>
//   uid <UID>
//   line <a schedule line the item stands for, CP437 as in QELCLDR.SKD>
//   occurrence <RECURRENCE-ID value> <a line of that occurrence>
//
// with "name", "uid" and its lines after each "item".

#include <string>
#include <string_view>
#include <vector>

#include "calendar/ics/sync_rules.h"

namespace qel {

inline constexpr std::string_view kSyncStateFileName = "QELCLDR.SYN";

struct SyncState {
  std::string vdir;  // the folder the records are of
  std::vector<SyncRecord> records;
  // The current year of the sync that wrote it: once the year has turned,
  // the years a series fills have moved on (0 when not known).
  int year = 0;
};

std::string SyncStateText(const SyncState& state);

// False for text that is no state of ours (another format, a cut file):
// `state` is then empty.
bool ReadSyncStateText(std::string_view text, SyncState& state);

}  // namespace qel
