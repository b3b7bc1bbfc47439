#include "calendar/icalendar.h"

#include <libical/ical.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>

#include "calendar/schedule_dates.h"
#include "common/text_reader.h"
#include "platform/cp437.h"
#include "platform/dos.h"

namespace qel {

namespace {

constexpr const char* kLineProperty = "X-QEL-LINE";
constexpr const char* kProductId = "-//QEL desktop//qelcldr//EN";
constexpr size_t kYearlyTextColumn = 8;

struct ComponentFree {
  void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// FNV-1a: the same line gives the same UID in every export.
uint64_t LineHash(std::string_view line) {
  uint64_t hash = 14695981039346656037ULL;
  for (const char c : line) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

std::string UidOf(std::string_view line, int occurrence) {
  char uid[64];
  std::snprintf(uid, sizeof uid, "qel-%016llx-%d@qelcldr", static_cast<unsigned long long>(LineHash(line)),
                occurrence);
  return uid;
}

// "HH:MM" at the start of an entry's text, as hours and minutes.
bool TimeAtStart(std::string_view text, int& hours, int& minutes) {
  if (text.size() < 5 || text[2] != ':') return false;
  for (const size_t i : {0, 1, 3, 4}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  hours = (text[0] - '0') * 10 + (text[1] - '0');
  minutes = (text[3] - '0') * 10 + (text[4] - '0');
  return hours < 24 && minutes < 60;
}

void AddLine(icalcomponent* component, std::string_view line, int occurrence) {
  icalcomponent_add_property(component, icalproperty_new_uid(UidOf(line, occurrence).c_str()));
  icalcomponent_add_property(component,
                             icalproperty_new_dtstamp(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())));
  icalproperty* kept = icalproperty_new_x(TextToUtf8(line).c_str());
  icalproperty_set_x_name(kept, kLineProperty);
  icalcomponent_add_property(component, kept);
}

icalcomponent* EventOf(std::string_view line, const EntryDate& date, int16_t current_year) {
  icalcomponent* event = icalcomponent_new_vevent();
  // The text after the date prefix: from column 10 by the editor's custom,
  // from column 8 in a yearly entry typed as "25DEC  Christmas".
  std::string_view text = line.size() > kYearlyTextColumn - 1 ? line.substr(kYearlyTextColumn - 1) : std::string_view();
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  int hours = 0;
  int minutes = 0;
  const bool timed = TimeAtStart(text, hours, minutes);
  icaltimetype start = timed ? icaltime_null_time() : icaltime_null_date();
  start.year = date.year != 0 ? date.year : current_year;
  // A yearly 29 February starts in the next leap year.
  while (date.year == 0 && date.month == 2 && date.day == 29 && MonthLength(2, static_cast<int16_t>(start.year)) != 29) {
    ++start.year;
  }
  start.month = date.month;
  start.day = date.day;
  if (timed) {
    start.hour = hours;
    start.minute = minutes;
    text.remove_prefix(std::min<size_t>(6, text.size()));
  }
  icalcomponent_add_property(event, icalproperty_new_dtstart(start));
  if (date.year == 0) {
    icalrecurrencetype yearly;
    icalrecurrencetype_clear(&yearly);
    yearly.freq = ICAL_YEARLY_RECURRENCE;
    icalcomponent_add_property(event, icalproperty_new_rrule(yearly));
  }
  icalcomponent_add_property(event, icalproperty_new_summary(TextToUtf8(text).c_str()));
  return event;
}

icalcomponent* ToDoOf(std::string_view line) {
  icalcomponent* todo = icalcomponent_new_vtodo();
  icalcomponent_add_property(todo, icalproperty_new_summary(TextToUtf8(line).c_str()));
  return todo;
}

std::string CutLine(std::string line) {
  if (line.size() > kScheduleLineLength) line.resize(kScheduleLineLength);
  return line;
}

std::string KeptLineOf(icalcomponent* component) {
  for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); p != nullptr;
       p = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
    const char* name = icalproperty_get_x_name(p);
    const char* value = icalproperty_get_x(p);
    if (name != nullptr && value != nullptr && std::string_view(name) == kLineProperty) return TextFromUtf8(value);
  }
  return {};
}

std::string SummaryOf(icalcomponent* component) {
  const char* summary = icalcomponent_get_summary(component);
  return summary != nullptr ? TextFromUtf8(summary) : std::string();
}

// The event's start in local time: a date as it stands, a floating time as
// written, a UTC or zoned time converted.
struct LocalStart {
  int year = 0;
  int month = 0;
  int day = 0;
  bool timed = false;
  int hour = 0;
  int minute = 0;
};

bool StartOf(icalcomponent* event, LocalStart& start) {
  icaltimetype t = icalcomponent_get_dtstart(event);
  if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t)) return false;
  if (t.is_date) {
    start = {t.year, t.month, t.day, false, 0, 0};
    return true;
  }
  const icaltimezone* zone = t.zone;
  if (zone == nullptr && !icaltime_is_utc(t)) {
    if (icalproperty* p = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY)) {
      if (icalparameter* tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER)) {
        zone = icaltimezone_get_builtin_timezone(icalparameter_get_tzid(tzid));
      }
    }
  }
  if (zone == nullptr && !icaltime_is_utc(t)) {
    start = {t.year, t.month, t.day, true, t.hour, t.minute};
    return true;
  }
  const time_t when = icaltime_as_timet_with_zone(t, zone != nullptr ? zone : icaltimezone_get_utc_timezone());
  std::tm local{};
  if (localtime_r(&when, &local) == nullptr) return false;
  start = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, true, local.tm_hour, local.tm_min};
  return true;
}

// The line an event of another program makes; placeable false for one
// without a usable start or repeating otherwise than every year.
std::string LineOfEvent(icalcomponent* event, bool& placeable) {
  placeable = true;
  LocalStart start;
  if (!StartOf(event, start)) {
    placeable = false;
    return CutLine(SummaryOf(event));
  }
  bool yearly = false;
  if (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY)) {
    const icalrecurrencetype rule = icalproperty_get_rrule(p);
    yearly = rule.freq == ICAL_YEARLY_RECURRENCE && rule.interval <= 1 && rule.by_day[0] == ICAL_RECURRENCE_ARRAY_MAX &&
             rule.by_month_day[0] == ICAL_RECURRENCE_ARRAY_MAX && rule.by_month[0] == ICAL_RECURRENCE_ARRAY_MAX;
    placeable = yearly;
  }
  std::string prefix = FormatDate(static_cast<int16_t>(start.day), static_cast<int16_t>(start.month),
                                  static_cast<int16_t>(start.year), kDatePrefix);
  // Text from column 10, where the day display shows it.
  if (yearly) prefix.replace(5, 2, "  ");
  std::string line = prefix + "  ";
  if (start.timed) {
    char time[8];
    std::snprintf(time, sizeof time, "%02d:%02d ", start.hour, start.minute);
    line += time;
  }
  return CutLine(line + SummaryOf(event));
}

void ImportComponent(Schedule& schedule, icalcomponent* component, ImportReport& report) {
  const icalcomponent_kind kind = icalcomponent_isa(component);
  if (kind != ICAL_VEVENT_COMPONENT && kind != ICAL_VTODO_COMPONENT) return;
  report.parsed = true;
  std::string line = CutLine(KeptLineOf(component));
  bool placeable = true;
  if (line.empty()) line = kind == ICAL_VTODO_COMPONENT ? CutLine(SummaryOf(component)) : LineOfEvent(component, placeable);
  if (line.empty()) return;
  if (!placeable) {
    schedule.KeptAside.append(line);
    schedule.KeptAside.append("\r\n");
    ++report.kept_aside;
    return;
  }
  if (PlaceLine(schedule, line, PlaceMode::kImport) == PlaceOutcome::kKeptAside) {
    ++report.kept_aside;
  } else {
    ++report.placed;
  }
}

}  // namespace

std::string ExportIcalendar(std::string schedule_bytes, int16_t current_year) {
  Component calendar(icalcomponent_new_vcalendar());
  icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
  icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(kProductId));
  TextReader reader(std::move(schedule_bytes));
  std::string line;
  std::map<std::string, int> seen;  // a line met again gets a UID of its own
  std::string pending_marker;
  while (reader.ReadLine(line) == kDosOk) {
    if (line.size() > kScheduleLineLength) line.resize(kScheduleLineLength);
    if (line.empty()) continue;
    // The end marker is no note: only a "<*>" that is not the last line is one.
    if (!pending_marker.empty()) {
      icalcomponent* todo = ToDoOf(pending_marker);
      AddLine(todo, pending_marker, seen[pending_marker]++);
      icalcomponent_add_component(calendar.get(), todo);
      pending_marker.clear();
    }
    if (line == kScheduleEndMarker) {
      pending_marker = line;
      continue;
    }
    const std::optional<EntryDate> date = DateOfEntry(line, current_year);
    icalcomponent* component = date ? EventOf(line, *date, current_year) : ToDoOf(line);
    AddLine(component, line, seen[line]++);
    icalcomponent_add_component(calendar.get(), component);
  }
  char* text = icalcomponent_as_ical_string_r(calendar.get());
  std::string ics = text != nullptr ? text : "";
  std::free(text);
  return ics;
}

ImportReport ImportIcalendar(Schedule& schedule, std::string_view ics) {
  ImportReport report;
  const std::string text(ics);
  Component root(icalparser_parse_string(text.c_str()));
  if (!root) return report;
  if (icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT) {
    ImportComponent(schedule, root.get(), report);
    return report;
  }
  report.parsed = true;
  for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_ANY_COMPONENT); c != nullptr;
       c = icalcomponent_get_next_component(root.get(), ICAL_ANY_COMPONENT)) {
    ImportComponent(schedule, c, report);
  }
  return report;
}

}  // namespace qel
