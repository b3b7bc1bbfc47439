#pragma once
// A vdir: a folder holding one iCalendar file (NAME.ics) per item, as
// vdirsyncer keeps it in step with a CalDAV server and khal reads it. Items
// are written to a temporary file in the folder and renamed into place, so
// a reader sees the old file or the new one whole.

#include <string>
#include <string_view>
#include <vector>

#include "calendar/ics/sync_rules.h"

namespace qel {

struct VdirEntry {
  std::string name;  // "UID.ics"
  ItemStamp stamp;   // without its hash
};

// The *.ics files of the folder (not its subfolders, not hidden files).
// Returns the DOS error; kDosPathNotFound when the folder is not there.
int ListVdir(const std::string& dir, std::vector<VdirEntry>& entries);

// An item's bytes, and its stamp with the hash of what was read.
int ReadVdirItem(const std::string& dir, const std::string& name, std::string& bytes, ItemStamp& stamp);

// Writes an item (not yet durable: FlushVdir makes all of them so) and
// learns its stamp.
int WriteVdirItem(const std::string& dir, const std::string& name, std::string_view bytes, ItemStamp& stamp);

// An item already gone is no error.
int DeleteVdirItem(const std::string& dir, const std::string& name);

// Every item written and deleted so far on the disk.
int FlushVdir(const std::string& dir);

// FNV-1a of an item's bytes: a file rewritten with the same bytes is the
// same item.
uint64_t ItemHash(std::string_view bytes);

// A name of an item this sync may write or delete: NAME.ics with no folder
// in it.
bool UsableItemName(std::string_view name);

}  // namespace qel
