// An iCalendar file of arbitrary bytes imported into a fresh schedule and
// the schedule saved. Nothing may crash or trip a sanitizer, and the save
// must still be a schedule file: CR LF lines of at most 78 characters, the
// end marker last. The first byte chooses the span answer, today's month
// and today's year (2025-2029), as in schedule_read_fuzz.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "calendar/ics/icalendar.h"
#include "calendar/schedule.h"
#include "calendar/schedule_file.h"
#include "fuzz/fresh_schedule.h"

namespace {

using qel::fuzz::FreshSchedule;

// A line cut by CR LF is no longer than the load keeps and holds no line
// break or Ctrl-Z of its own; the last is "<*>".
void CheckScheduleFile(std::string_view saved) {
  constexpr std::string_view kLineEnd = "\r\n";
  std::string_view last;
  while (!saved.empty()) {
    const size_t end = saved.find(kLineEnd);
    if (end == std::string_view::npos) __builtin_trap();
    last = saved.substr(0, end);
    if (last.size() > qel::kScheduleLineLength) __builtin_trap();
    if (last.find_first_of("\r\n\x1a") != std::string_view::npos) __builtin_trap();
    saved.remove_prefix(end + kLineEnd.size());
  }
  if (last != qel::kScheduleEndMarker) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view ics(reinterpret_cast<const char*>(data + 1), size - 1);
  qel::Schedule schedule = FreshSchedule(data[0]);
  qel::ImportIcalendar(schedule, ics);
  CheckScheduleFile(qel::ScheduleText(schedule));
  return 0;
}
