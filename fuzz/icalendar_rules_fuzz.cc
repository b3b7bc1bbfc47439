// The time zones and rules of an import, from any bytes: the input's lines
// fill the values of a calendar whose zone and repeating event (with an
// exception, an extra date, an end and an override) libical's expansion
// works on. Every input must be read in bounded time and memory (the test
// command runs this with a time limit an input), the lines must be lines
// the schedule can hold, and their export must read again. The first
// byte picks the span and today, as in schedule_read_fuzz.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/ics/icalendar_import.h"
#include "calendar/ics/icalendar_read.h"
#include "calendar/ics/icalendar_write.h"
#include "calendar/ics/series_file.h"
#include "calendar/schedule.h"
#include "calendar/schedule_file.h"
#include "fuzz/fresh_schedule.h"

namespace {

// The values the input gives, in this order, each up to a line end.
enum Field {
  kZoneStart,
  kZoneRule,
  kOtherZoneRule,
  kEventStart,
  kEventRule,
  kExceptions,
  kMoreDates,
  kEnd,
  kOverridden,
  kOverrideStart,
  kFields
};

std::string CalendarOf(const std::vector<std::string>& v) {
  std::string ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:fuzz\r\nBEGIN:VTIMEZONE\r\nTZID:Z\r\n";
  ics += "BEGIN:STANDARD\r\nDTSTART:" + v[kZoneStart] + "\r\nRRULE:" + v[kZoneRule] +
         "\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n";
  ics += "BEGIN:DAYLIGHT\r\nDTSTART:" + v[kZoneStart] + "\r\nRRULE:" + v[kOtherZoneRule] +
         "\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
  ics += "BEGIN:VEVENT\r\nUID:e\r\nDTSTART;TZID=Z:" + v[kEventStart] + "\r\nRRULE:" + v[kEventRule] +
         "\r\nEXDATE;TZID=Z:" + v[kExceptions] + "\r\nRDATE:" + v[kMoreDates] +
         (v[kEnd].starts_with("P") ? "\r\nDURATION:" : "\r\nDTEND;TZID=Z:") + v[kEnd] +
         "\r\nSUMMARY:Fuzzed\r\nLOCATION:Here\r\nEND:VEVENT\r\n";
  ics += "BEGIN:VEVENT\r\nUID:e\r\nRECURRENCE-ID;TZID=Z:" + v[kOverridden] + "\r\nDTSTART:" + v[kOverrideStart] +
         "\r\nSUMMARY:Moved\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
  return ics;
}

void CheckLine(std::string_view line) {
  if (line.empty() || line.size() > qel::kScheduleLineLength) __builtin_trap();
  if (line.find_first_of("\r\n\x1a") != std::string_view::npos) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string> values;
  while (values.size() < kFields) {
    const size_t end = rest.find('\n');
    values.emplace_back(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  qel::Schedule schedule = qel::fuzz::FreshSchedule(data[0]);
  const qel::IcalendarReading reading = qel::ReadIcalendar(CalendarOf(values), schedule.CurrentYear);
  for (const qel::ImportedItem& item : reading.items) {
    for (const qel::ImportedLine& line : item.lines) CheckLine(line.line);
  }
  qel::PlaceImported(schedule, reading.items);
  std::vector<qel::SeriesRecord> series;
  qel::MergeSeries(series, reading.items);
  const qel::ExportSetting setting{schedule.CurrentYear, "20260101T000000Z", {}};
  const std::string exported = qel::IcalendarOfItems(
      qel::ItemsOfSchedule(qel::ScheduleText(schedule), qel::SeriesFileText(series), setting));
  if (!qel::ReadIcalendar(exported, schedule.CurrentYear).refusal.empty()) __builtin_trap();
  return 0;
}
