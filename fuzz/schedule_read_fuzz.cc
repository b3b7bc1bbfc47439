// A schedule file of arbitrary bytes, loaded and saved, then the save
// loaded and saved again. No line of the file may be lost, and when no day
// was full the second save must be the first byte for byte (a full day is
// filled anew from the order of the saved file, whose first section holds
// its overflow). The bytes from a Ctrl-Z on come back whole after the end
// marker. The first byte chooses the span answer, today's month and today's
// year (2025-2029).

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "calendar/schedule.h"
#include "calendar/schedule_file.h"
#include "common/text_reader.h"
#include "common/typed_lines.h"
#include "fuzz/fresh_schedule.h"
#include "platform/dos/dos.h"

namespace {

using qel::fuzz::FreshSchedule;

using Counts = std::map<std::string, int>;

// The non-empty lines as the load reads them (a line typed as UTF-8 as its
// CP437 form), cut to 78 characters.
Counts LinesOf(const std::string& bytes) {
  qel::TextReader reader(qel::WithTypedLinesAsCp437(bytes, qel::kScheduleLineLength));
  Counts counts;
  std::string line;
  while (reader.ReadLine(line) == qel::kDosOk) {
    if (!line.empty()) ++counts[line.substr(0, qel::kScheduleLineLength)];
  }
  return counts;
}

std::set<std::string> HeldTexts(const qel::Schedule& schedule) {
  std::set<std::string> held;
  for (size_t i = 0; i < schedule.EntryStore.size(); ++i) {
    if (!schedule.EntryStore[i].empty()) held.insert(schedule.EntryStore[i]);
  }
  return held;
}

bool AnyDayFull(const qel::Schedule& schedule) {
  for (size_t i = qel::kSlotsPerDay - 1; i < schedule.EntryStore.size(); i += qel::kSlotsPerDay) {
    if (!schedule.EntryStore[i].empty()) return true;
  }
  return false;
}

// The bytes from the first Ctrl-Z on.
std::string_view AfterTheEnd(std::string_view bytes) {
  const size_t at = bytes.find('\x1A');
  return at == std::string_view::npos ? std::string_view() : bytes.substr(at);
}

// Every line of `file` is in the save: all its copies, or one when the store
// holds it (an equal line on the same day is not held twice), then the end
// marker and the bytes from a Ctrl-Z on. Nothing new.
void CheckNothingLost(const std::string& file, const qel::Schedule& loaded, const std::string& saved) {
  const std::string_view after = AfterTheEnd(file);
  if (!saved.ends_with(after)) __builtin_trap();
  const std::string marker_line = std::string(qel::kScheduleEndMarker) + "\r\n";
  if (!std::string_view(saved).substr(0, saved.size() - after.size()).ends_with(marker_line)) __builtin_trap();
  const Counts in = LinesOf(file);
  const std::set<std::string> held = HeldTexts(loaded);
  Counts out = LinesOf(saved);
  for (const auto& [text, count] : out) {
    if (text.size() > qel::kScheduleLineLength) __builtin_trap();
    if (!in.contains(text) && text != qel::kScheduleEndMarker) __builtin_trap();
  }
  for (const auto& [text, count] : in) {
    const int wanted = held.contains(text) ? 1 : count;
    if (out[text] < wanted) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);

  qel::Schedule first = FreshSchedule(data[0]);
  qel::ReadScheduleText(first, file);
  const std::string saved = qel::ScheduleText(first);
  CheckNothingLost(file, first, saved);

  qel::Schedule second = FreshSchedule(data[0]);
  qel::ReadScheduleText(second, saved);
  const std::string saved_again = qel::ScheduleText(second);
  if (!AnyDayFull(first) && saved_again != saved) __builtin_trap();
  CheckNothingLost(saved, second, saved_again);
  return 0;
}
