#include "calendar/ics/sync_run.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "calendar/command_messages.h"
#include "calendar/schedule.h"
#include "calendar/schedule_file.h"
#include "calendar/schedule_update.h"
#include "calendar/ics/sync_items.h"
#include "calendar/ics/sync_rules.h"
#include "calendar/ics/sync_schedule.h"
#include "calendar/ics/sync_state.h"
#include "calendar/ics/vdir.h"

namespace qel {

namespace {

// The widest span: the sync keeps what the import keeps.
constexpr int kSyncSpan = 4;

// A random (version 4) UUID: a UID no other program has made.
std::string NewUid() {
  static std::random_device device;
  static std::mt19937_64 bits(static_cast<uint64_t>(device()) << 32 | device());
  const uint64_t high = (bits() & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;
  const uint64_t low = (bits() & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;
  char text[40];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                static_cast<unsigned>(high >> 16 & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFULL));
  return text;
}

// The state of the last sync with this vdir, and its text; none when
// there was no sync yet or the last one was with another folder.
int ReadState(const Dos& dos, const std::string& vdir, SyncState& state, std::string& text) {
  const int err = dos.ReadWhole(kSyncStateFileName, text);
  if (err == kDosFileNotFound) {
    state = {vdir, {}};
    return kDosOk;
  }
  if (err != kDosOk) return err;
  if (!ReadSyncStateText(text, state)) return kDosBadFileNameForm;
  if (state.vdir != vdir) state = {vdir, {}};
  return kDosOk;
}

struct VdirRead {
  std::map<std::string, VdirNow> there;
  int unreadable = 0;  // items that are no iCalendar: left as they are
};

// Every item of the vdir: one the state knows and whose file did not
// change is not read again, but for a series once the year has turned.
int ReadVdir(const std::string& dir, const SyncState& state, int year, const ItemReader& reader, VdirRead& read) {
  std::vector<VdirEntry> entries;
  if (const int err = ListVdir(dir, entries); err != kDosOk) return err;
  std::map<std::string, const SyncRecord*> known;
  for (const SyncRecord& record : state.records) known[record.name] = &record;
  for (const VdirEntry& entry : entries) {
    const auto it = known.find(entry.name);
    const SyncRecord* record = it == known.end() ? nullptr : it->second;
    const bool as_known = record != nullptr && !(record->series && state.year != year);
    if (as_known && record->stamp.SameFile(entry.stamp)) {
      read.there[entry.name] = {record->uid, record->stamp, false, {}, record->series};
      continue;
    }
    std::string bytes;
    ItemStamp stamp;
    if (const int err = ReadVdirItem(dir, entry.name, bytes, stamp); err != kDosOk) {
      // Gone since it was listed: as if it had not been there.
      if (err == kDosFileNotFound) continue;
      return err;
    }
    if (as_known && record->stamp.hash == stamp.hash) {
      read.there[entry.name] = {record->uid, stamp, false, {}, record->series};
      continue;
    }
    ItemLines item = reader.Read(bytes);
    if (!item.parsed) {
      ++read.unreadable;
      if (record != nullptr) read.there[entry.name] = {record->uid, record->stamp, false, {}, record->series};
      continue;
    }
    read.there[entry.name] = {item.uid, stamp, true, std::move(item.lines), item.series};
  }
  return kDosOk;
}

// The items the plan writes, then those it deletes, then all of it on the
// disk.
int WriteItems(const std::string& dir, SyncPlan& plan, int16_t current_year) {
  for (const ItemWrite& write : plan.writes) {
    if (!UsableItemName(write.name)) return kDosBadFileName;
    std::string ics;
    if (write.kind == ItemWrite::Kind::kFromLines) {
      ics = ItemOfLine(write.lines.front(), write.uid, current_year);
    } else {
      std::string base;
      ItemStamp stamp;
      if (const int err = ReadVdirItem(dir, write.name, base, stamp); err != kDosOk) return err;
      if (!EditSeries(base, write.overrides, write.exceptions, current_year, ics)) continue;
    }
    if (const int err = WriteVdirItem(dir, write.name, ics, plan.records[write.record].stamp); err != kDosOk) {
      return err;
    }
  }
  for (const std::string& name : plan.deletes) {
    if (!UsableItemName(name)) continue;
    if (const int err = DeleteVdirItem(dir, name); err != kDosOk) return err;
  }
  if (plan.writes.empty() && plan.deletes.empty()) return kDosOk;
  return FlushVdir(dir);
}

void ChangeSchedule(Schedule& schedule, const SyncPlan& plan) {
  for (const std::string& line : plan.remove_here) RemoveScheduleLine(schedule, line);
  for (const std::string& line : plan.add_here) PlaceLine(schedule, line, PlaceMode::kImport);
}

void Report(const std::string& dir, const SyncCounts& counts, int unreadable) {
  std::fprintf(stderr,
               "qelcldr: synced with %s: here %d added, %d changed, %d deleted; there %d added, %d changed, %d "
               "deleted\n",
               dir.c_str(), counts.added_here, counts.changed_here, counts.deleted_here, counts.added_there,
               counts.changed_there, counts.deleted_there);
  if (counts.both_changed > 0) {
    std::fprintf(stderr, "qelcldr: %d changed on both sides since the last sync: both versions kept, each as its own "
                 "line and item\n", counts.both_changed);
  }
  if (unreadable > 0) {
    std::fprintf(stderr, "qelcldr: %d items of %s hold no iCalendar event or to-do: left as they are\n", unreadable,
                 dir.c_str());
  }
}

std::string CanonicalFolder(const std::string& dir) {
  char* real = realpath(dir.c_str(), nullptr);
  if (real == nullptr) return {};
  std::string path = real;
  std::free(real);
  return path;
}

}  // namespace

int RunSync(const Dos& dos, const LocalTime& today, const std::string& vdir_arg) {
  const std::string vdir = CanonicalFolder(vdir_arg);
  struct stat folder;
  if (vdir.empty() || stat(vdir.c_str(), &folder) != 0) {
    return CommandFailure(FileProblem(vdir_arg, DosErrorFromErrno(errno)));
  }
  if (!S_ISDIR(folder.st_mode)) return CommandFailure(vdir_arg + ": " + std::strerror(ENOTDIR));
  // What a sync stopped while it wrote left beside both.
  RemoveStaleTemporariesIn(vdir);
  dos.RemoveStaleTemporaries("");

  SyncState state;
  std::string state_text;
  if (const int err = ReadState(dos, vdir, state, state_text); err != kDosOk) {
    return CommandFailure(err == kDosBadFileNameForm
                    ? "QELCLDR.SYN is not the state of a sync; move it away to sync anew"
                    : FileProblem(dos, kSyncStateFileName, err));
  }

  const auto year = static_cast<int16_t>(today.year);
  Schedule schedule;
  schedule.CurrentMonth = static_cast<int16_t>(today.month);
  SetSpan(schedule, kSyncSpan);
  CreateStore(schedule, year, static_cast<int16_t>(today.month), static_cast<int16_t>(today.day));

  // The schedule read, the items written and the schedule changed under
  // its lock: no other program of the suite writes it meanwhile.
  const ItemReader reader(year, static_cast<int16_t>(today.month), static_cast<int16_t>(today.day));
  VdirRead read;
  SyncPlan plan;
  std::string failure;
  std::string problem;
  const int err = UpdateScheduleFile(dos, schedule, [&](Schedule& held) {
    if (const int read_err = ReadVdir(vdir, state, year, reader, read); read_err != kDosOk) {
      failure = FileProblem(vdir_arg, read_err);
      return false;
    }
    SyncInputs inputs;
    inputs.known = std::move(state.records);
    inputs.there = std::move(read.there);
    inputs.here = ScheduleLines(held);
    inputs.held_once = [&held](const std::string& line) { return StoreHolds(held, line); };
    inputs.new_uid = NewUid;
    plan = PlanSync(inputs);
    if (const int write_err = WriteItems(vdir, plan, year); write_err != kDosOk) {
      failure = FileProblem(vdir_arg, write_err) + "; its items not all written, run the sync again";
      return false;
    }
    if (plan.remove_here.empty() && plan.add_here.empty()) return false;
    ChangeSchedule(held, plan);
    return true;
  }, "not saved", problem);
  if (err != kDosOk) return CommandFailure(problem);
  if (!failure.empty()) return CommandFailure(failure);
  // A sync that found nothing changed leaves the state as it was.
  if (std::string text = SyncStateText({vdir, plan.records, year}); text != state_text) {
    if (const int err = dos.WriteWhole(kSyncStateFileName, text); err != kDosOk) {
      return CommandFailure(FileProblem(dos, kSyncStateFileName, err) + "; run the sync again");
    }
  }
  Report(vdir_arg, plan.counts, read.unreadable);
  return 0;
}

}  // namespace qel
