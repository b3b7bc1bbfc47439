#pragma once
// The calendar's entry store and undated list: every reminder and note of
// QELCLDR.SKD in memory. The store has a fixed place of five slots for every
// day of the years the calendar covers, so a date's entries are found by
// index; every other line lives in the undated list. One Schedule is made by
// the calendar at start and passed by reference.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/slot_table.h"
#include "platform/dos/dos.h"

namespace qel {

inline constexpr int kSlotsPerDay = 5;
inline constexpr int kDayPlaces = 31;  // every month has 31 places; those past its length stay free
inline constexpr int kMonthsPerYear = 12;
inline constexpr int kUndatedCapacity = 512;
inline constexpr size_t kScheduleLineLength = 78;  // longer lines are cut when read
inline constexpr std::string_view kScheduleEndMarker = "<*>";
inline constexpr std::string_view kScheduleFileName = "QELCLDR.SKD";

// The text pool holds every text the store and the undated list can hold
// (7,952 lines of 78 characters with their length words), so no real file
// stops a load for room; the figure still fits the progress row's field.
inline constexpr int32_t kTextPoolBytes = 983'040;
inline constexpr int32_t kTextPoolReserve = 3000;
inline constexpr int32_t kPoolBytesPerText = 2;  // a text's length word

// The schedule file as last read or written, for the next save. Its lines
// are held once: those the tables took (`filed`, each ended by CR LF, the
// end marker left out) and the first `kept` bytes of KeptAside, which only
// grows until the next load or save; the file's bytes themselves only when
// the load took lines of them as UTF-8 (`whole`). A save tells the file as
// it was by its size and hash (or by `whole`).
struct FileAsRead {
  std::string filed;
  size_t kept = 0;
  std::string after_end;  // from its first Ctrl-Z on
  std::optional<std::string> whole;
  size_t size = 0;
  size_t hash = 0;
};

// kImport files as kLoad does, but keeps aside a dated line that finds no
// place in the store, where kLoad puts it in the undated list.
enum class PlaceMode { kLoad, kDayCommit, kImport };

// Where PlaceLine filed a line.
enum class PlaceOutcome {
  kStored,   // in a slot of its date (or its date already held it)
  kUndated,  // in the undated list, or kept aside when that was full
  kDayFull,  // the same, because its date's five slots were taken
  kKeptAside,  // kImport: a dated line outside the span or its day full
  kNone,       // an empty line: nothing filed
};

// What PlaceLine did, and what the calendar says of it: a date's slots
// full, or the undated list full ("" when there is nothing to say).
struct Placed {
  PlaceOutcome outcome = PlaceOutcome::kNone;
  std::string message;
};

// The date of an entry line's first seven columns; year 0 for a yearly
// entry. Nothing for an undated line (a day past its month's length is no
// date; 29 February is one for a yearly entry).
struct EntryDate {
  int16_t day = 0;
  int16_t month = 0;
  int16_t year = 0;
};
std::optional<EntryDate> DateOfEntry(std::string_view line, int16_t current_year);

struct ScheduleDate {
  int16_t year = 0;  // four digits
  int16_t month = 0;
  int16_t day = 0;
  int16_t slot = 0;  // 1-5
};

struct Schedule {
  // Today, read once at start-up.
  int16_t CurrentYear = 0;
  int16_t CurrentMonth = 0;
  int16_t CurrentDay = 0;
  // The span: CurrentYear - YearsBack to CurrentYear + YearsAhead.
  int16_t YearsBack = 0;
  int16_t YearsAhead = 1;

  // Slot (year, month, day, slot) at SlotIndex; "" is a free slot. Changed
  // only through StoreText, which keeps PoolUsed.
  SlotTable EntryStore{static_cast<size_t>(kDayPlaces) * kSlotsPerDay};
  // Lines 1 to UndatedCount in use (index 0 unused); lines inside the count
  // may be empty.
  std::vector<std::string> UndatedList = std::vector<std::string>(kUndatedCapacity + 1);
  int16_t UndatedCount = 0;
  // Lines no table could take (the undated list full, or a load stopped
  // early), in order, each ended by CR LF: written back at every save after
  // the undated list, so no line of the file is lost.
  std::string KeptAside;
  // The file's bytes from its first Ctrl-Z (1Ah) on, Ctrl-Z and all: no
  // line of the text, written back unchanged after the end marker.
  std::string AfterEnd;
  // The file as last read or written, which a save compares with what is
  // on the disk then, and merges from when another program changed it.
  FileAsRead Disk;
  FileIdentity DiskIdentity;

  int16_t DirtyCount = 0;  // changes since the last load or save; never wraps to 0

  int32_t TextPoolBytes = kTextPoolBytes;  // smaller in tests that fill the pool
  int32_t PoolUsed = 0;                    // bytes of the texts in the store and the undated list
};

// The first and last year of the span.
inline int16_t FirstYear(const Schedule& schedule) {
  return static_cast<int16_t>(schedule.CurrentYear - schedule.YearsBack);
}
inline int16_t LastYear(const Schedule& schedule) {
  return static_cast<int16_t>(schedule.CurrentYear + schedule.YearsAhead);
}

// Years back and ahead of a year-span answer: 2 (by the current month), 3, 4;
// anything else covers this year and next.
void SetSpan(Schedule& schedule, int span_answer);

// Today from the clock's date; every slot free, the undated list empty.
void CreateStore(Schedule& schedule, int16_t year, int16_t month, int16_t day);

bool InSpan(const Schedule& schedule, int year);

// Pre: InSpan(year), month 1-12, day 1-31, slot 1-5.
const std::string& SlotText(const Schedule& schedule, int year, int month, int day, int slot);
void StoreText(Schedule& schedule, int year, int month, int day, int slot, std::string text);

// Undated line n, 1 to UndatedCount.
void StoreUndated(Schedule& schedule, int line, std::string text);

// Space available in the text pool: its free bytes less the reserve.
int32_t SpaceAvailable(const Schedule& schedule);

// One more change since the last save.
void CountChange(Schedule& schedule);

// Files one line into the store or the undated list. day_year is the year
// of the day being shown, for a yearly line in kDayCommit mode. A line no
// table can take is kept aside, with the message the table's end calls for.
Placed PlaceLine(Schedule& schedule, std::string_view line, PlaceMode mode, int16_t day_year = 0);

// A message, when there is one, in place of the one told before: the
// screen shows the last.
void Tell(std::string& pending, std::string message);

// An edited entry: the text of slot `replaced` leaves it first (all copies
// of an edited yearly entry go), then `line` is filed as a load files it;
// an empty line is a deletion.
Placed ReplaceLine(Schedule& schedule, const ScheduleDate& replaced, std::string_view line);

}  // namespace qel
