#include "calendar/schedule_file.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "common/schedule_lines.h"
#include "common/text_reader.h"
#include "common/text_writer.h"
#include "common/typed_lines.h"
#include "platform/dos/file_lock.h"
#include "platform/machine/diagnostic_log.h"
#include "screenlib/color/color_select.h"
#include "screenlib/color/color_tables.h"
#include "screenlib/input/blank_rows.h"
#include "screenlib/input/prompts.h"
#include "screenlib/input/text_cursor.h"

namespace qel {

namespace {

constexpr int kProgressEvery = 25;  // the row is refreshed when the counter exceeds it
constexpr int16_t kLoadRow = 23;
constexpr int16_t kProgressRow = 25;
constexpr std::string_view kLineEnd = "\r\n";
constexpr char kEndOfText = '\x1A';
constexpr std::string_view kEndMarkerLine = "<*>\r\n";

std::string ProgressText(int32_t entries, int32_t space_available) {
  return "  Entries: " + UsingNumber(entries, 6) + "    Space available: " + UsingNumber(space_available, 7) + "  ";
}

// The lines a load keeps aside, moved over the file's bytes already read,
// so that those lines are held once: with its CR LF a kept line takes no
// more room than it had in the file. Should one ended by a lone LF or CR
// find no room, the rest stay where PlaceLine put them, and Finish joins
// the two.
class KeptOverFile {
 public:
  KeptOverFile(std::string& bytes, std::string& kept) : bytes_(bytes), kept_(kept), apart_(!kept.empty()) {}

  // What went aside since the last call, moved in front of the first byte
  // not read yet.
  void Take(const TextReader& reader) {
    if (apart_ || kept_.empty()) return;
    const size_t read_to = reader.bytes().size() - reader.Remaining();
    if (written_ + kept_.size() > read_to) {
      apart_ = true;
      return;
    }
    kept_.copy(bytes_.data() + written_, kept_.size());
    written_ += kept_.size();
    kept_.clear();
  }

  // Every kept line in `kept`, in the order they were read.
  void Finish() {
    if (written_ == 0) return;
    bytes_.resize(written_);
    bytes_ += kept_;
    kept_ = std::move(bytes_);
  }

 private:
  std::string& bytes_;
  std::string& kept_;
  bool apart_;          // lines stay in kept_ from now on
  size_t written_ = 0;  // bytes_ holds this many bytes of kept lines
};

struct RestKept {
  bool any_line = false;
  bool marker_last = false;  // the end marker ended the file
};

// The rest of a file whose load stopped: kept aside as it stands, but for
// empty lines and a last end marker, which the save writes anew.
RestKept KeepRest(Schedule& schedule, TextReader& reader, KeptOverFile& kept) {
  std::string line;
  bool marker_last = false;
  bool any_line = false;
  while (reader.ReadLine(line) == kDosOk) {
    if (line.empty()) continue;
    any_line = true;
    if (marker_last) {
      schedule.KeptAside.append(kScheduleEndMarker);
      schedule.KeptAside.append(kLineEnd);
    }
    marker_last = line == kScheduleEndMarker;
    if (!marker_last) {
      schedule.KeptAside.append(line);
      schedule.KeptAside.append(kLineEnd);
    }
    kept.Take(reader);
  }
  return {any_line, marker_last};
}

// Where the file's last line went, when it was the end marker.
enum class LastMarker { kNone, kUndated, kKeptAside };

// The end marker is the file's last line: it went to the undated list as its
// last line, or was kept aside when that list was full (the list may then
// end with a "<*>" of its own). A "<*>" elsewhere in the file is an ordinary
// note and stays.
bool TakeEndMarker(Schedule& schedule, LastMarker marker) {
  if (marker == LastMarker::kUndated) {
    StoreUndated(schedule, schedule.UndatedCount, "");
    --schedule.UndatedCount;
  } else if (marker == LastMarker::kKeptAside) {
    const std::string kept_marker = std::string(kScheduleEndMarker) + std::string(kLineEnd);
    if (schedule.KeptAside.ends_with(kept_marker)) {
      schedule.KeptAside.resize(schedule.KeptAside.size() - kept_marker.size());
    }
  }
  return marker != LastMarker::kNone;
}

// Yearly lines the undated list or the lines kept aside hold, as they do
// when a year of the span had no room for one: the file has them there.
std::unordered_set<std::string_view> YearlyLinesOutsideTheStore(const Schedule& schedule) {
  std::unordered_set<std::string_view> lines;
  for (int line = 1; line <= schedule.UndatedCount; ++line) {
    if (IsYearlyLine(schedule.UndatedList[line])) lines.insert(schedule.UndatedList[line]);
  }
  const std::string_view kept = schedule.KeptAside;
  for (size_t at = 0; at < kept.size();) {
    const size_t end = kept.find(kLineEnd, at);
    const std::string_view line = kept.substr(at, end - at);
    if (IsYearlyLine(line)) lines.insert(line);
    at = end == std::string_view::npos ? kept.size() : end + kLineEnd.size();
  }
  return lines;
}

// A yearly entry is held under every year of the span; the file keeps one
// copy: the current year's, or, when the current year has none (its day was
// full, or a 29 February), the first year's that holds it; none when the
// undated list or the lines kept aside have it already.
bool FirstYearlyCopy(const Schedule& schedule, const std::string& text, int year, int month, int day,
                     std::unordered_set<std::string_view>& written) {
  if (written.contains(text)) return false;
  if (year == schedule.CurrentYear) return true;
  if (InSpan(schedule, schedule.CurrentYear) && day <= kDayPlaces) {
    for (int slot = 1; slot <= kSlotsPerDay; ++slot) {
      if (SlotText(schedule, schedule.CurrentYear, month, day, slot) == text) return false;
    }
  }
  return written.insert(text).second;
}

// A save's text around the lines kept aside: the undated list before
// them, the store in date order and the end marker after them.
struct SavedParts {
  std::string undated;
  std::string store;
};

SavedParts SavedPartsOf(const Schedule& schedule) {
  TextWriter undated;
  for (int line = 1; line <= schedule.UndatedCount; ++line) undated.Line(schedule.UndatedList[line]);
  TextWriter store;
  std::unordered_set<std::string_view> written_yearly = YearlyLinesOutsideTheStore(schedule);
  for (int year = FirstYear(schedule); year <= LastYear(schedule); ++year) {
    for (int month = 1; month <= kMonthsPerYear; ++month) {
      for (int day = 1; day <= kDayPlaces; ++day) {
        for (int slot = 1; slot <= kSlotsPerDay; ++slot) {
          const std::string& text = SlotText(schedule, year, month, day, slot);
          if (text.empty()) continue;
          if (IsYearlyLine(text) && !FirstYearlyCopy(schedule, text, year, month, day, written_yearly)) continue;
          store.Line(text);
        }
      }
    }
  }
  store.Line(kScheduleEndMarker);
  return {undated.bytes(), store.bytes()};
}

void WriteAt(Pc& pc, const ScreenState& state, int16_t row, Color color_entry, std::string_view text) {
  HideCursorAt(pc, row, 1);
  SelectColor(pc, state, color_entry);
  pc.video.Write(text);
}

}  // namespace

std::string UsingNumber(int32_t value, int width) {
  const bool negative = value < 0;
  std::string digits = std::to_string(negative ? -static_cast<int64_t>(value) : value);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  if (negative) grouped.insert(0, "-");
  if (static_cast<int>(grouped.size()) > width) return "%" + grouped;
  return std::string(static_cast<size_t>(width) - grouped.size(), ' ') + grouped;
}

std::string ReadScheduleText(Schedule& schedule, std::string bytes, const LoadProgress& progress) {
  FileAsRead& disk = schedule.Disk;
  disk = FileAsRead();
  disk.size = bytes.size();
  disk.hash = std::hash<std::string_view>()(bytes);
  // What follows a Ctrl-Z is no text, but the user's all the same.
  if (const size_t end = bytes.find(kEndOfText); end != std::string::npos) {
    schedule.AfterEnd.assign(bytes, end);
    disk.after_end = schedule.AfterEnd;
    bytes.resize(end);
  }
  // Lines read as UTF-8 are held in their CP437 form: the file's own lines
  // are then only in its bytes.
  if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
    disk.whole = bytes + disk.after_end;
  }
  bytes = WithTypedLinesAsCp437(std::move(bytes), kScheduleLineLength);
  TextReader reader = TextReader::Over(bytes);
  KeptOverFile kept(bytes, schedule.KeptAside);
  int32_t entries = 0;
  int progress_counter = kProgressEvery;
  int32_t space = SpaceAvailable(schedule);
  LastMarker last_marker = LastMarker::kNone;
  bool stopped = false;
  RestKept rest;
  bool marker_filed_last = false;  // the last line read was an end marker the tables took
  std::string message;
  std::string line;
  while (!reader.AtEnd() && reader.ReadLine(line) == kDosOk) {
    if (line.size() > kScheduleLineLength) line.resize(kScheduleLineLength);
    if (line.empty()) continue;
    ++entries;
    const int16_t undated_before = schedule.UndatedCount;
    const size_t kept_before = schedule.KeptAside.size();
    if (Placed placed = PlaceLine(schedule, line, PlaceMode::kLoad); !placed.message.empty()) {
      message = std::move(placed.message);
    }
    const bool filed = schedule.KeptAside.size() == kept_before;
    if (filed) disk.filed.append(line).append(kLineEnd);
    marker_filed_last = filed && line == kScheduleEndMarker;
    kept.Take(reader);
    if (line != kScheduleEndMarker) {
      last_marker = LastMarker::kNone;
    } else {
      last_marker = schedule.UndatedCount > undated_before ? LastMarker::kUndated : LastMarker::kKeptAside;
    }
    if (++progress_counter > kProgressEvery) {
      progress_counter = 0;
      space = SpaceAvailable(schedule);
      if (progress) progress(entries, space);
    }
    if (space < kTextPoolReserve) {
      stopped = true;
      message = "< QELCLDR.SKD file too big!  Loading not complete! >";
      rest = KeepRest(schedule, reader, kept);
      break;
    }
  }
  kept.Finish();
  // After a stop the rest was kept aside without its end marker.
  const bool marker_found = stopped ? rest.marker_last : TakeEndMarker(schedule, last_marker);
  if (!marker_found) message = "< End-Of-File marker '<*>' not found!  File may be incomplete! >";
  // The file's last line, when it is the end marker, is no line of it.
  if (marker_filed_last && !rest.any_line) disk.filed.resize(disk.filed.size() - kEndMarkerLine.size());
  disk.kept = schedule.KeptAside.size();
  schedule.DirtyCount = 0;
  return message;
}

std::string DiskText(const Schedule& schedule) {
  const FileAsRead& disk = schedule.Disk;
  if (disk.whole) return *disk.whole;
  const std::string_view kept = std::string_view(schedule.KeptAside).substr(0, disk.kept);
  return disk.filed + std::string(kept) + std::string(kEndMarkerLine) + disk.after_end;
}

bool IsDiskFile(const Schedule& schedule, std::string_view bytes) {
  const FileAsRead& disk = schedule.Disk;
  if (disk.whole) return bytes == *disk.whole;
  return bytes.size() == disk.size && std::hash<std::string_view>()(bytes) == disk.hash;
}

void NoteWritten(Schedule& schedule, std::string_view written) {
  SavedParts parts = SavedPartsOf(schedule);
  FileAsRead& disk = schedule.Disk;
  disk = FileAsRead();
  disk.filed = std::move(parts.undated);
  disk.filed.append(parts.store, 0, parts.store.size() - kEndMarkerLine.size());
  disk.kept = schedule.KeptAside.size();
  disk.after_end = schedule.AfterEnd;
  disk.size = written.size();
  disk.hash = std::hash<std::string_view>()(written);
}

std::string ScheduleText(const Schedule& schedule) {
  const SavedParts parts = SavedPartsOf(schedule);
  return parts.undated + schedule.KeptAside + parts.store + schedule.AfterEnd;
}

ScheduleRead ReadScheduleFile(const Dos& dos, Schedule& schedule, const LoadProgress& progress) {
  std::string bytes;
  int err = kDosOk;
  {
    // Read under the lock, so that a program writing it now is waited for;
    // one that holds it too long finds the file read all the same, whole.
    FileLock lock;
    dos.LockToRead(kScheduleFileName, lock, kLockWaitMs);
    err = dos.ReadWhole(kScheduleFileName, bytes, &schedule.DiskIdentity);
  }
  // A file that cannot be opened or read ends the reading at once; only a
  // missing one is no failure (the calendar starts a new schedule).
  if (err != kDosOk) bytes.clear();
  if (err != kDosFileNotFound) LogFileFailure("load", kScheduleFileName, err);
  return {err, ReadScheduleText(schedule, std::move(bytes), progress)};
}

std::string LoadSchedule(Pc& pc, const ScreenState& state, Schedule& schedule) {
  WriteAt(pc, state, kLoadRow, Color::kPrompts, "    Please wait!   Loading calendar file!      ");
  WriteAt(pc, state, kLoadRow + 1, Color::kPrompts, Blanks(47));
  // The rows stand while the file is read.
  pc.PresentNow();
  ScheduleRead read = ReadScheduleFile(pc.dos, schedule, [&](int32_t entries, int32_t space) {
    WriteAt(pc, state, kProgressRow, Color::kPrompts, ProgressText(entries, space));
  });
  // Only a missing file is an empty schedule: the calendar never writes
  // over one it could not read.
  if (read.err != kDosOk && read.err != kDosFileNotFound) {
    return "< QELCLDR.SKD cannot be read!  Saves go to QELCLDR.SKD.NEW >";
  }
  return std::move(read.message);
}

}  // namespace qel
