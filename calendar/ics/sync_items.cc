#include "calendar/ics/sync_items.h"

#include <libical/ical.h>

#include <cstdlib>
#include <ctime>
#include <map>

#include "calendar/ics/icalendar.h"
#include "calendar/schedule_dates.h"
#include "calendar/schedule_file.h"
#include "common/schedule_lines.h"
#include "common/text_reader.h"
#include "platform/dos/dos.h"

namespace qel {

namespace {

// The import's span: last year, this year and the two following.
constexpr int kImportSpan = 4;
// Occurrences are looked for up to three years ahead, as far as the
// import files them, and no more than this many.
constexpr int kYearsAhead = 3;
constexpr int kOccurrenceLimit = 20000;

struct ComponentFree {
  void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

Component Parse(std::string_view ics) {
  const std::string text(ics);
  return Component(icalparser_parse_string(text.c_str()));
}

// Events and to-dos of the parsed text, whether it is a calendar or a bare
// component.
std::vector<icalcomponent*> ItemComponents(icalcomponent* root) {
  std::vector<icalcomponent*> found;
  const auto take = [&](icalcomponent* c) {
    const icalcomponent_kind kind = icalcomponent_isa(c);
    if (kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VTODO_COMPONENT) found.push_back(c);
  };
  if (icalcomponent_isa(root) != ICAL_VCALENDAR_COMPONENT && icalcomponent_isa(root) != ICAL_XROOT_COMPONENT) {
    take(root);
    return found;
  }
  for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); c != nullptr;
       c = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT)) {
    if (icalcomponent_isa(c) == ICAL_VCALENDAR_COMPONENT) {
      for (icalcomponent* inner : ItemComponents(c)) found.push_back(inner);
    } else {
      take(c);
    }
  }
  return found;
}

bool IsOverride(icalcomponent* c) { return icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY) != nullptr; }

icalcomponent* MasterOf(const std::vector<icalcomponent*>& components) {
  for (icalcomponent* c : components) {
    if (!IsOverride(c)) return c;
  }
  return components.empty() ? nullptr : components.front();
}

bool Repeats(icalcomponent* c) {
  return icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY) != nullptr ||
         icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY) != nullptr;
}

std::string TimeText(icaltimetype t) {
  char* text = icaltime_as_ical_string_r(t);
  std::string value = text != nullptr ? text : "";
  std::free(text);
  return value;
}

const icaltimezone* ZoneOf(icalcomponent* c, icaltimetype t) {
  if (t.zone != nullptr || t.is_date || icaltime_is_utc(t)) return t.zone;
  if (icalproperty* start = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY)) {
    if (icalparameter* tzid = icalproperty_get_first_parameter(start, ICAL_TZID_PARAMETER)) {
      return icaltimezone_get_builtin_timezone(icalparameter_get_tzid(tzid));
    }
  }
  return nullptr;
}

// The DDMMMYY of a start in local time, as the import dates its line.
std::string LocalDateKey(icaltimetype t, const icaltimezone* zone) {
  int year = t.year;
  int month = t.month;
  int day = t.day;
  if (!t.is_date && (zone != nullptr || icaltime_is_utc(t))) {
    const time_t when = icaltime_as_timet_with_zone(t, zone != nullptr ? zone : icaltimezone_get_utc_timezone());
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr) return {};
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
  }
  if (year < 1901 || year > 2099) return {};
  return FormatDate(static_cast<int16_t>(day), static_cast<int16_t>(month), static_cast<int16_t>(year), kDatePrefix);
}

// Every occurrence of the master up to the end of the import's years:
// its RECURRENCE-ID value and the local date it shows on (an override's
// own start where the item has one).
std::multimap<std::string, std::string> OccurrencesByDate(const std::vector<icalcomponent*>& components,
                                                          icalcomponent* master, int last_year) {
  const icaltimetype start = icalcomponent_get_dtstart(master);
  const icaltimezone* zone = ZoneOf(master, start);
  std::vector<icaltimetype> starts;
  for (icalproperty* p = icalcomponent_get_first_property(master, ICAL_RRULE_PROPERTY); p != nullptr;
       p = icalcomponent_get_next_property(master, ICAL_RRULE_PROPERTY)) {
    icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(p), start);
    if (it == nullptr) continue;
    for (icaltimetype t = icalrecur_iterator_next(it);
         !icaltime_is_null_time(t) && t.year <= last_year && starts.size() < kOccurrenceLimit;
         t = icalrecur_iterator_next(it)) {
      starts.push_back(t);
    }
    icalrecur_iterator_free(it);
  }
  for (icalproperty* p = icalcomponent_get_first_property(master, ICAL_RDATE_PROPERTY); p != nullptr;
       p = icalcomponent_get_next_property(master, ICAL_RDATE_PROPERTY)) {
    const icaldatetimeperiodtype rdate = icalproperty_get_rdate(p);
    starts.push_back(icaltime_is_null_time(rdate.time) ? rdate.period.start : rdate.time);
  }
  std::vector<icaltimetype> exceptions;
  for (icalproperty* p = icalcomponent_get_first_property(master, ICAL_EXDATE_PROPERTY); p != nullptr;
       p = icalcomponent_get_next_property(master, ICAL_EXDATE_PROPERTY)) {
    exceptions.push_back(icalproperty_get_exdate(p));
  }
  std::map<std::string, std::string> override_dates;
  for (icalcomponent* c : components) {
    if (!IsOverride(c)) continue;
    const icaltimetype rid = icalproperty_get_recurrenceid(icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY));
    const icaltimetype moved = icalcomponent_get_dtstart(c);
    override_dates[TimeText(rid)] = LocalDateKey(moved, ZoneOf(c, moved));
  }
  std::multimap<std::string, std::string> by_date;
  for (const icaltimetype& t : starts) {
    bool excepted = false;
    for (const icaltimetype& e : exceptions) excepted = excepted || icaltime_compare(t, e) == 0;
    if (excepted) continue;
    const std::string rid = TimeText(t);
    const auto moved = override_dates.find(rid);
    by_date.emplace(moved != override_dates.end() ? moved->second : LocalDateKey(t, zone), rid);
  }
  return by_date;
}

std::vector<std::string> LinesOfText(std::string text) {
  std::vector<std::string> lines;
  TextReader reader(std::move(text));
  std::string line;
  while (reader.ReadLine(line) == kDosOk) {
    if (!line.empty()) lines.push_back(line);
  }
  if (!lines.empty() && lines.back() == kScheduleEndMarker) lines.pop_back();
  return lines;
}

std::string Serialized(icalcomponent* calendar) {
  char* text = icalcomponent_as_ical_string_r(calendar);
  std::string ics = text != nullptr ? text : "";
  std::free(text);
  return ics;
}

void SetUid(icalcomponent* c, const std::string& uid) {
  while (icalproperty* p = icalcomponent_get_first_property(c, ICAL_UID_PROPERTY)) {
    icalcomponent_remove_property(c, p);
    icalproperty_free(p);
  }
  icalcomponent_add_property(c, icalproperty_new_uid(uid.c_str()));
}

// The occurrence's value as the master's start is written: a date, or a
// time with the start's TZID.
icalproperty* OccurrenceProperty(icalproperty* property, icalproperty* master_start, const std::string& rid) {
  const icaltimetype t = icaltime_from_string(rid.c_str());
  icalproperty_set_value(property, t.is_date ? icalvalue_new_date(t) : icalvalue_new_datetime(t));
  if (master_start != nullptr && !t.is_date && !icaltime_is_utc(t)) {
    if (icalparameter* tzid = icalproperty_get_first_parameter(master_start, ICAL_TZID_PARAMETER)) {
      icalproperty_add_parameter(property, icalparameter_new_clone(tzid));
    }
  }
  return property;
}

void RemoveOverride(icalcomponent* calendar, const std::vector<icalcomponent*>& components, const std::string& rid) {
  for (icalcomponent* c : components) {
    icalproperty* p = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY);
    if (p == nullptr || TimeText(icalproperty_get_recurrenceid(p)) != rid) continue;
    icalcomponent_remove_component(calendar, c);
    icalcomponent_free(c);
  }
}

bool HasTimezone(icalcomponent* calendar, const char* tzid) {
  for (icalcomponent* z = icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT); z != nullptr;
       z = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT)) {
    icalproperty* p = icalcomponent_get_first_property(z, ICAL_TZID_PROPERTY);
    if (p != nullptr && std::string_view(icalproperty_get_tzid(p)) == tzid) return true;
  }
  return false;
}

}  // namespace

ItemReader::ItemReader(int16_t year, int16_t month, int16_t day) {
  blank_.CurrentMonth = month;
  SetSpan(blank_, kImportSpan);
  CreateStore(blank_, year, month, day);
}

ItemLines ItemReader::Read(std::string_view ics) const {
  ItemLines item;
  const Component root = Parse(ics);
  if (!root) return item;
  const std::vector<icalcomponent*> components = ItemComponents(root.get());
  icalcomponent* master = MasterOf(components);
  if (master == nullptr) return item;
  item.parsed = true;
  if (const char* uid = icalcomponent_get_uid(master)) item.uid = uid;
  Schedule scratch = blank_;
  ImportIcalendar(scratch, ics);
  std::multimap<std::string, std::string> occurrences;
  if (Repeats(master)) occurrences = OccurrencesByDate(components, master, blank_.CurrentYear + kYearsAhead);
  for (std::string& text : LinesOfText(ScheduleText(scratch))) {
    std::string occurrence;
    if (const auto it = occurrences.find(text.substr(0, 7)); it != occurrences.end() && !IsYearlyLine(text)) {
      occurrence = it->second;
      occurrences.erase(it);
      item.series = true;
    }
    item.lines.push_back({std::move(text), std::move(occurrence)});
  }
  return item;
}

std::string ItemOfLine(const std::string& line, const std::string& uid, int16_t current_year) {
  const Component calendar = Parse(ExportIcalendar(line + "\r\n", current_year));
  if (!calendar) return {};
  for (icalcomponent* c : ItemComponents(calendar.get())) SetUid(c, uid);
  return Serialized(calendar.get());
}

bool EditSeries(std::string_view ics, const std::vector<std::pair<std::string, std::string>>& overrides,
                const std::vector<std::string>& exceptions, int16_t current_year, std::string& edited) {
  const Component calendar = Parse(ics);
  if (!calendar || icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT) return false;
  icalcomponent* master = MasterOf(ItemComponents(calendar.get()));
  if (master == nullptr || !Repeats(master)) return false;
  const std::string uid = icalcomponent_get_uid(master) != nullptr ? icalcomponent_get_uid(master) : "";
  icalproperty* start = icalcomponent_get_first_property(master, ICAL_DTSTART_PROPERTY);
  for (const std::string& rid : exceptions) {
    RemoveOverride(calendar.get(), ItemComponents(calendar.get()), rid);
    icalcomponent_add_property(master, OccurrenceProperty(icalproperty_new(ICAL_EXDATE_PROPERTY), start, rid));
  }
  for (const auto& [rid, line] : overrides) {
    RemoveOverride(calendar.get(), ItemComponents(calendar.get()), rid);
    const Component made = Parse(ExportIcalendar(line + "\r\n", current_year));
    if (!made) continue;
    for (icalcomponent* z = icalcomponent_get_first_component(made.get(), ICAL_VTIMEZONE_COMPONENT); z != nullptr;
         z = icalcomponent_get_next_component(made.get(), ICAL_VTIMEZONE_COMPONENT)) {
      icalproperty* tzid = icalcomponent_get_first_property(z, ICAL_TZID_PROPERTY);
      if (tzid != nullptr && !HasTimezone(calendar.get(), icalproperty_get_tzid(tzid))) {
        icalcomponent_add_component(calendar.get(), icalcomponent_new_clone(z));
      }
    }
    const std::vector<icalcomponent*> made_items = ItemComponents(made.get());
    if (made_items.empty()) continue;
    icalcomponent* occurrence = icalcomponent_new_clone(made_items.front());
    SetUid(occurrence, uid);
    icalcomponent_add_property(occurrence,
                               OccurrenceProperty(icalproperty_new(ICAL_RECURRENCEID_PROPERTY), start, rid));
    icalcomponent_add_component(calendar.get(), occurrence);
  }
  edited = Serialized(calendar.get());
  return true;
}

}  // namespace qel
