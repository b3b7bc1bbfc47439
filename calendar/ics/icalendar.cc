#include "calendar/ics/icalendar.h"

#include <libical/ical.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>

#include "calendar/schedule_dates.h"
#include "common/fnv_hash.h"
#include "common/text_reader.h"
#include "platform/terminal/cp437.h"
#include "platform/dos/dos.h"

namespace qel {

namespace {

constexpr const char* kLineProperty = "X-QEL-LINE";
constexpr const char* kProductId = "-//QEL desktop//qelcldr//EN";
constexpr size_t kYearlyTextColumn = 8;

struct ComponentFree {
  void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

std::string UidOf(std::string_view line, int occurrence) {
  char uid[64];
  std::snprintf(uid, sizeof uid, "qel-%016llx-%d@qelcldr", static_cast<unsigned long long>(Fnv1a64(line)),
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

// What the export makes of a dated line: the event's start, its repetition
// and its summary (CP437).
struct EventFields {
  int year = 0;
  int month = 0;
  int day = 0;
  bool yearly = false;
  bool timed = false;
  int hour = 0;
  int minute = 0;
  std::string summary;
  bool operator==(const EventFields&) const = default;
};

EventFields FieldsOfLine(std::string_view line, const EntryDate& date, int16_t current_year) {
  EventFields fields;
  // The text after the date prefix: from column 10 by the editor's custom,
  // from column 8 in a yearly entry typed as "25DEC  Christmas".
  std::string_view text = line.size() > kYearlyTextColumn - 1 ? line.substr(kYearlyTextColumn - 1) : std::string_view();
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  fields.timed = TimeAtStart(text, fields.hour, fields.minute);
  if (fields.timed) text.remove_prefix(std::min<size_t>(6, text.size()));
  fields.yearly = date.year == 0;
  fields.year = fields.yearly ? current_year : date.year;
  // A yearly 29 February starts in the next leap year.
  while (fields.yearly && date.month == 2 && date.day == 29 &&
         MonthLength(2, static_cast<int16_t>(fields.year)) != 29) {
    ++fields.year;
  }
  fields.month = date.month;
  fields.day = date.day;
  fields.summary = std::string(text);
  return fields;
}

icalcomponent* EventOf(const EventFields& fields) {
  icalcomponent* event = icalcomponent_new_vevent();
  icaltimetype start = fields.timed ? icaltime_null_time() : icaltime_null_date();
  start.year = fields.year;
  start.month = fields.month;
  start.day = fields.day;
  if (fields.timed) {
    start.hour = fields.hour;
    start.minute = fields.minute;
  }
  icalcomponent_add_property(event, icalproperty_new_dtstart(start));
  if (fields.yearly) {
    icalrecurrencetype yearly;
    icalrecurrencetype_clear(&yearly);
    yearly.freq = ICAL_YEARLY_RECURRENCE;
    icalcomponent_add_property(event, icalproperty_new_rrule(yearly));
  }
  icalcomponent_add_property(event, icalproperty_new_summary(TextToUtf8(fields.summary).c_str()));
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

// One line of text: the line breaks, tabs and other control codes a title
// may hold become blanks, so the title stays one line of the file (and a
// Ctrl-Z, which ends a DOS text file, cannot cut the rest of it off).
std::string SummaryOf(icalcomponent* component) {
  const char* summary = icalcomponent_get_summary(component);
  std::string text = summary != nullptr ? TextFromUtf8(summary) : std::string();
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return text;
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

// A start the calendar's dates can hold; libical passes 20261345 as it stands.
bool UsableStart(const LocalStart& start) {
  return start.year >= 1901 && start.year <= 2099 && start.month >= 1 && start.month <= 12 && start.day >= 1 &&
         start.day <= MonthLength(static_cast<int16_t>(start.month), static_cast<int16_t>(start.year)) &&
         start.hour >= 0 && start.hour <= 23 && start.minute >= 0 && start.minute <= 59;
}

// A yearly rule, also as Outlook writes it: every year, by nothing but the
// start's own month and day.
bool PlainlyYearly(const icalrecurrencetype& rule, const LocalStart& start) {
  if (rule.freq != ICAL_YEARLY_RECURRENCE || rule.interval > 1 || rule.by_day[0] != ICAL_RECURRENCE_ARRAY_MAX ||
      rule.by_year_day[0] != ICAL_RECURRENCE_ARRAY_MAX || rule.by_week_no[0] != ICAL_RECURRENCE_ARRAY_MAX) {
    return false;
  }
  const bool month_ok = rule.by_month[0] == ICAL_RECURRENCE_ARRAY_MAX ||
                        (rule.by_month[0] == start.month && rule.by_month[1] == ICAL_RECURRENCE_ARRAY_MAX);
  const bool day_ok = rule.by_month_day[0] == ICAL_RECURRENCE_ARRAY_MAX ||
                      (rule.by_month_day[0] == start.day && rule.by_month_day[1] == ICAL_RECURRENCE_ARRAY_MAX);
  return month_ok && day_ok;
}

// The event as the export would have made it; repeating true for a
// repetition other than every year.
bool FieldsOfEvent(icalcomponent* event, EventFields& fields, bool& repeating) {
  LocalStart start;
  if (!StartOf(event, start) || !UsableStart(start)) return false;
  repeating = false;
  fields = {start.year, start.month, start.day, false, start.timed, start.hour, start.minute, SummaryOf(event)};
  if (icalproperty* p = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY)) {
    fields.yearly = PlainlyYearly(icalproperty_get_rrule(p), start);
    repeating = !fields.yearly;
  }
  return true;
}

// Text from column 10, where the day display shows it.
std::string LineOfFields(const EventFields& fields) {
  std::string line = FormatDate(static_cast<int16_t>(fields.day), static_cast<int16_t>(fields.month),
                                static_cast<int16_t>(fields.year), kDatePrefix);
  if (fields.yearly) line.replace(5, 2, "  ");
  line += "  ";
  if (fields.timed) {
    char time[8];
    std::snprintf(time, sizeof time, "%02d:%02d ", fields.hour, fields.minute);
    line += time;
  }
  return CutLine(line + fields.summary);
}

// An event repeating otherwise than every year has no place in the store:
// it becomes a note naming its repetition and first date ("Weekly from
// 04JAN27: 14:30 Team standup"), which the menu shows on that date and a
// load keeps among the notes, so a second import finds it there.
std::string RepetitionNote(icalcomponent* event, const EventFields& fields) {
  const icalrecurrencetype rule = icalproperty_get_rrule(icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY));
  std::string repetition = icalrecur_freq_to_string(rule.freq);
  for (size_t i = 1; i < repetition.size(); ++i) repetition[i] = static_cast<char>(std::tolower(repetition[i]));
  const std::string line = LineOfFields(fields);
  return CutLine(repetition + " from " + line.substr(0, 7) + ": " + line.substr(9));
}

// Our own line, when the event still says what the export made of it: an
// event moved or renamed in another program gets a line of its new date
// and title.
bool KeptLineStillTrue(const std::string& kept, icalcomponent* component, int16_t current_year) {
  if (icalcomponent_isa(component) == ICAL_VTODO_COMPONENT) return kept == SummaryOf(component);
  const std::optional<EntryDate> date = DateOfEntry(kept, current_year);
  EventFields fields;
  bool repeating = false;
  if (!date || !FieldsOfEvent(component, fields, repeating) || repeating) return false;
  EventFields from_kept = FieldsOfLine(kept, *date, current_year);
  // A yearly entry's start is this year's, whichever year the export ran.
  if (from_kept.yearly && fields.yearly) from_kept.year = fields.year;
  return from_kept == fields;
}

bool IsCancelled(icalcomponent* component) {
  icalproperty* status = icalcomponent_get_first_property(component, ICAL_STATUS_PROPERTY);
  return status != nullptr && icalproperty_get_status(status) == ICAL_STATUS_CANCELLED;
}

// How many times the schedule holds the line: once in the store at most
// (a yearly entry under several years counts once), as often as the undated
// list and the lines kept aside have it.
int CopiesHeld(const Schedule& schedule, const std::string& line) {
  int copies = 0;
  if (const std::optional<EntryDate> date = DateOfEntry(line, schedule.CurrentYear)) {
    bool stored = false;
    for (int year = FirstYear(schedule); year <= LastYear(schedule) && !stored; ++year) {
      if (date->year != 0 && date->year != year) continue;
      if (date->day > MonthLength(date->month, static_cast<int16_t>(year))) continue;
      for (int slot = 1; slot <= kSlotsPerDay; ++slot) stored = stored || SlotText(schedule, year, date->month, date->day, slot) == line;
    }
    copies += stored ? 1 : 0;
  }
  for (int i = 1; i <= schedule.UndatedCount; ++i) copies += schedule.UndatedList[static_cast<size_t>(i)] == line ? 1 : 0;
  const std::string kept = line + "\r\n";
  for (size_t at = schedule.KeptAside.find(kept); at != std::string::npos; at = schedule.KeptAside.find(kept, at + 1)) {
    copies += at == 0 || schedule.KeptAside[at - 1] == '\n' ? 1 : 0;
  }
  return copies;
}

// `met` counts the lines of this import: the n-th copy of a line is added
// only when the schedule holds fewer than n, so importing a file again adds
// nothing, while a note the file has twice comes in twice.
void ImportComponent(Schedule& schedule, icalcomponent* component, ImportReport& report,
                     std::map<std::string, int>& met) {
  const icalcomponent_kind kind = icalcomponent_isa(component);
  if (kind != ICAL_VEVENT_COMPONENT && kind != ICAL_VTODO_COMPONENT) return;
  report.parsed = true;
  if (IsCancelled(component)) return;
  std::string line = CutLine(KeptLineOf(component));
  bool placeable = true;
  if (line.empty() || !KeptLineStillTrue(line, component, schedule.CurrentYear)) {
    EventFields fields;
    bool repeating = false;
    if (kind == ICAL_VTODO_COMPONENT) {
      line = CutLine(SummaryOf(component));
    } else if (FieldsOfEvent(component, fields, repeating)) {
      line = repeating ? RepetitionNote(component, fields) : LineOfFields(fields);
      placeable = !repeating;
    } else {
      line = CutLine(SummaryOf(component));
      placeable = false;
    }
  }
  if (line.empty()) return;
  if (CopiesHeld(schedule, line) >= ++met[line]) {
    ++report.already_held;
    return;
  }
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
    icalcomponent* component = date ? EventOf(FieldsOfLine(line, *date, current_year)) : ToDoOf(line);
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
  std::map<std::string, int> met;
  if (icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT) {
    ImportComponent(schedule, root.get(), report, met);
    return report;
  }
  report.parsed = true;
  for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_ANY_COMPONENT); c != nullptr;
       c = icalcomponent_get_next_component(root.get(), ICAL_ANY_COMPONENT)) {
    ImportComponent(schedule, c, report, met);
  }
  return report;
}

}  // namespace qel
