#pragma once
// The calendar's screen tests' one fixture: the calendar on a whole virtual
// PC on the watched console, QELCLDR.SKD written on drive C: before it
// starts, the mouse installed when asked, keys, typing and clicks queued a
// second apart unless told, and the screen, the undated list and the file
// read back. Each display's rig derives from it (Rig: that rig, so queued
// keys chain into its own calls).

#include <cstdint>
#include <string>
#include <vector>

#include "calendar/calendar_run.h"
#include "calendar/schedule.h"
#include "platform/machine/scripted_console.h"
#include "tests/support/dos_lines.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_machine.h"
#include "tests/support/virtual_time.h"
#include "tests/support/watched_console.h"

namespace qel::testing_support {

// Sunday 20 December 2026 at 10:00.
inline constexpr LocalTime kSunday20December{2026, 12, 20, 10LL * 3600 * test::kSecond};

template <typename Rig>
struct CalendarFixture : WatchedMachine {
  // The schedule file's bytes; none is written when they are empty.
  explicit CalendarFixture(const std::string& schedule = "", bool mouse = false, LocalTime today = kSunday20December)
      : WatchedMachine(Adapter::kEga, today) {
    if (!schedule.empty()) WriteHostFile(drive.root() / "QELCLDR.SKD", schedule);
    if (mouse) pc.mouse.set_installed(true);
  }
  // A schedule file of the lines and its end marker.
  static std::string ScheduleOf(const std::vector<std::string>& lines) { return test::CrLfLines(lines) + "<*>\r\n"; }

  Rig& Key(const std::string& name, int64_t after = test::kSecond) {
    script.Key(name, at += after);
    return Self();
  }
  Rig& Keys(const std::vector<std::string>& names, int64_t apart = test::kSecond) {
    for (const std::string& name : names) Key(name, apart);
    return Self();
  }
  Rig& Type(const std::string& text) {
    script.Type(text, at += test::kSecond);
    return Self();
  }
  Rig& Click(int row, int column) {
    script.Click(row, column, kMouseLeft, at += test::kSecond);
    return Self();
  }

  // A line put at the end of the undated list, as a load files a dated line
  // that found its day full.
  void AddNote(const std::string& text) {
    ++run.schedule.UndatedCount;
    StoreUndated(run.schedule, run.schedule.UndatedCount, text);
  }

  std::string Text(int row, int column, int length) const { return PageText(pc.video, 0, row, column, length); }
  uint8_t Attr(int row, int column) const { return PageAttr(pc.video, 0, row, column); }
  std::string File() const { return ReadHostFile(drive.root() / "QELCLDR.SKD"); }
  std::vector<std::string> Notes() const {
    return {run.schedule.UndatedList.begin() + 1, run.schedule.UndatedList.begin() + 1 + run.schedule.UndatedCount};
  }
  std::string Selected() const {
    const ScheduleDate& date = run.selected_date;
    return std::to_string(date.year) + "-" + std::to_string(date.month) + "-" + std::to_string(date.day) + " slot " +
           std::to_string(date.slot);
  }

  CalendarRun run{pc};
  int64_t at = 0;  // when the last queued key arrives

 private:
  Rig& Self() { return static_cast<Rig&>(*this); }
};

}  // namespace qel::testing_support
