/*
 * Translates between iCalendar items and schedule lines, with libical trees in between. ItemReader
 * sends an item through the import into a copy of an empty schedule and reads the resulting lines
 * back; ItemOfLine takes a line the other way through the export. EditSeries changes a parsed
 * calendar in place, finding occurrences by the same kind of identifier that ItemReader attaches
 * to lines. Each parsed tree is owned by its Component root, and the raw pointers the helpers
 * return are borrowed from it, valid while the root lives and the component has not been removed.
 */
#include "calendar/ics/sync_items.h"

#include <libical/ical.h>

#include <cstdlib>
#include <unordered_map>

#include "calendar/ics/icalendar.h"
#include "calendar/ics/icalendar_import.h"
#include "calendar/ics/icalendar_read.h"
#include "calendar/ics/ics_times.h"
#include "calendar/schedule_file.h"
#include "common/schedule_lines.h"
#include "common/text_reader.h"
#include "platform/dos/dos.h"

namespace qel {

namespace {

// The import's span: last year, this year and the two following.
constexpr int kImportSpan = 4;

// Freeing a root frees its children with it, so just the roots are held this way.
struct ComponentFree {
  void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// Copies the text because libical needs it ended by a NUL, which a string_view does not promise.
// The result is null when nothing could be parsed, so callers test it.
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
  // libical wraps several top-level components in an XROOT; any other root than that or a calendar
  // is itself the candidate.
  if (icalcomponent_isa(root) != ICAL_VCALENDAR_COMPONENT && icalcomponent_isa(root) != ICAL_XROOT_COMPONENT) {
    take(root);
    return found;
  }
  // libical keeps the walk's position inside the parent component. Collecting the pointers first
  // lets callers remove components without upsetting a walk in progress.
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

// The first component without a RECURRENCE-ID; when all are overrides the first of them stands in,
// so null means there were no items.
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

// An override's RECURRENCE-ID value as the import names the occurrence,
// its TZID looked up among the calendar's zones, then the known ones.
std::string OccurrenceOf(icalcomponent* calendar, icalcomponent* c) {
  // Pre: c has a RECURRENCE-ID; RemoveOverride checks that with IsOverride first.
  icalproperty* p = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY);
  icaltimetype t = icalproperty_get_recurrenceid(p);
  icalparameter* tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
  // Dates and UTC times mean the same without a zone. A TZID found in neither place leaves the
  // time as it was parsed.
  if (tzid != nullptr && !t.is_date && !icaltime_is_utc(t)) {
    const char* id = icalparameter_get_tzid(tzid);
    icaltimezone* zone = icalcomponent_get_timezone(calendar, id);
    if (zone == nullptr) zone = icaltimezone_get_builtin_timezone(id);
    if (zone != nullptr) t = icaltime_set_timezone(&t, zone);
  }
  return OccurrenceId(t);
}

std::vector<std::string> LinesOfText(std::string text) {
  std::vector<std::string> lines;
  TextReader reader(std::move(text));
  std::string line;
  while (reader.ReadLine(line) == kDosOk) {
    if (!line.empty()) lines.push_back(line);
  }
  // The schedule's end marker is no entry. Blank lines were skipped above, so one after the marker
  // does not hide it.
  if (!lines.empty() && lines.back() == kScheduleEndMarker) lines.pop_back();
  return lines;
}

std::string Serialized(icalcomponent* calendar) {
  // The _r call hands its buffer to the caller, so it is copied and then freed here.
  char* text = icalcomponent_as_ical_string_r(calendar);
  std::string ics = text != nullptr ? text : "";
  std::free(text);
  return ics;
}

void SetUid(icalcomponent* c, const std::string& uid) {
  // Asks for the first UID anew each round, as the one before has just been freed; afterwards the
  // component has exactly one.
  while (icalproperty* p = icalcomponent_get_first_property(c, ICAL_UID_PROPERTY)) {
    icalcomponent_remove_property(c, p);
    icalproperty_free(p);
  }
  icalcomponent_add_property(c, icalproperty_new_uid(uid.c_str()));
}

// The occurrence's value as the master's start is written: a date, a
// floating or UTC time as it is, a zoned one in the start's zone with its
// TZID.
icalproperty* OccurrenceProperty(icalproperty* property, icalcomponent* master, const std::string& rid) {
  icaltimetype t = icaltime_from_string(rid.c_str());
  icalproperty* start = icalcomponent_get_first_property(master, ICAL_DTSTART_PROPERTY);
  icalparameter* tzid = start != nullptr ? icalproperty_get_first_parameter(start, ICAL_TZID_PARAMETER) : nullptr;
  const icaltimetype zoned_start = icalcomponent_get_dtstart(master);
  // Converted just when the occurrence is in UTC and the start has a TZID that resolved to another
  // zone. With a start in Europe/Berlin, 20250701T070000Z becomes 20250701T090000 with that TZID.
  const bool in_zone = !t.is_date && icaltime_is_utc(t) && tzid != nullptr && zoned_start.zone != nullptr &&
                       !icaltime_is_utc(zoned_start);
  if (in_zone) t = icaltime_convert_to_zone(t, const_cast<icaltimezone*>(zoned_start.zone));
  icalproperty_set_value(property, t.is_date ? icalvalue_new_date(t) : icalvalue_new_datetime(t));
  // A clone, as the parameter itself belongs to the master's DTSTART.
  if (in_zone) icalproperty_add_parameter(property, icalparameter_new_clone(tzid));
  return property;
}

void RemoveOverride(icalcomponent* calendar, const std::vector<icalcomponent*>& components, const std::string& rid) {
  for (icalcomponent* c : components) {
    if (!IsOverride(c) || OccurrenceOf(calendar, c) != rid) continue;
    // Taken out of the tree before it is freed, so the calendar keeps no pointer to it. The
    // caller's list still does and must not be used again.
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

// Any early return leaves parsed false and the lines empty: unreadable text, no event or to-do, or
// an import that refuses it.
ItemLines ItemReader::Read(std::string_view ics) const {
  ItemLines item;
  const Component root = Parse(ics);
  if (!root) return item;
  icalcomponent* master = MasterOf(ItemComponents(root.get()));
  if (master == nullptr) return item;
  const IcalendarReading reading = ReadIcalendar(ics, blank_.CurrentYear);
  if (!reading.refusal.empty()) return item;
  item.parsed = true;
  if (const char* uid = icalcomponent_get_uid(master)) item.uid = uid;
  // A fresh copy for each item, so that blank_ stays empty and items do not mix.
  Schedule scratch = blank_;
  PlaceImported(scratch, reading.items);
  // The occurrence each line stands for; the days of an event that does
  // not repeat are single lines.
  std::unordered_multimap<std::string, std::string> occurrences;
  // Lines are matched to occurrences by their text, since the schedule's text carries no
  // occurrence. Two occurrences may give the same text, hence the multimap.
  if (Repeats(master)) {
    for (const ImportedItem& imported : reading.items) {
      for (const ImportedLine& line : imported.lines) {
        if (!line.occurrence.empty()) occurrences.emplace(line.line, line.occurrence);
      }
    }
  }
  for (std::string& text : LinesOfText(ScheduleText(scratch))) {
    std::string occurrence;
    if (const auto it = occurrences.find(text); it != occurrences.end()) {
      occurrence = std::move(it->second);
      // Each occurrence is used up by one line, so equal lines get different ones.
      occurrences.erase(it);
      // Set by a line that matched, not by the rule alone: a repeating event whose lines name no
      // occurrence is no series here.
      item.series = true;
    }
    item.lines.push_back({std::move(text), std::move(occurrence)});
  }
  return item;
}

// Empty when the export of the line cannot be parsed; otherwise every item in it gets this UID in
// place of the exported one.
std::string ItemOfLine(const std::string& line, const std::string& uid, int16_t current_year) {
  const Component calendar = Parse(ExportIcalendar(line + "\r\n", current_year));
  if (!calendar) return {};
  for (icalcomponent* c : ItemComponents(calendar.get())) SetUid(c, uid);
  return Serialized(calendar.get());
}

bool EditSeries(std::string_view ics, const std::vector<std::pair<std::string, std::string>>& overrides,
                const std::vector<std::string>& exceptions, int16_t current_year, std::string& edited) {
  const Component calendar = Parse(ics);
  // The root must be a calendar, because overrides and zones are added beside the master. On
  // false, edited is left untouched.
  if (!calendar || icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT) return false;
  icalcomponent* master = MasterOf(ItemComponents(calendar.get()));
  if (master == nullptr || !Repeats(master)) return false;
  // Overrides need the master's UID: iCalendar ties them to their series by UID and RECURRENCE-ID
  // together.
  const std::string uid = icalcomponent_get_uid(master) != nullptr ? icalcomponent_get_uid(master) : "";
  for (const std::string& rid : exceptions) {
    // An override of a deleted occurrence has to go as well, or it would still state the
    // occurrence that the EXDATE takes out. The items are listed anew for each call because an
    // earlier removal may have freed some of them.
    RemoveOverride(calendar.get(), ItemComponents(calendar.get()), rid);
    icalcomponent_add_property(master, OccurrenceProperty(icalproperty_new(ICAL_EXDATE_PROPERTY), master, rid));
  }
  for (const auto& [rid, line] : overrides) {
    // Clears an earlier override of this occurrence, so that an occurrence edited again does not
    // end up with two.
    RemoveOverride(calendar.get(), ItemComponents(calendar.get()), rid);
    const Component made = Parse(ExportIcalendar(line + "\r\n", current_year));
    if (!made) continue;
    for (icalcomponent* z = icalcomponent_get_first_component(made.get(), ICAL_VTIMEZONE_COMPONENT); z != nullptr;
         z = icalcomponent_get_next_component(made.get(), ICAL_VTIMEZONE_COMPONENT)) {
      icalproperty* tzid = icalcomponent_get_first_property(z, ICAL_TZID_PROPERTY);
      // The new override's times may name a zone the calendar lacks; one it already has by that
      // TZID is kept and not doubled.
      if (tzid != nullptr && !HasTimezone(calendar.get(), icalproperty_get_tzid(tzid))) {
        icalcomponent_add_component(calendar.get(), icalcomponent_new_clone(z));
      }
    }
    const std::vector<icalcomponent*> made_items = ItemComponents(made.get());
    if (made_items.empty()) continue;
    // Cloned because made frees its own tree at the end of this round; once added, the clone
    // belongs to the calendar.
    icalcomponent* occurrence = icalcomponent_new_clone(made_items.front());
    SetUid(occurrence, uid);
    icalcomponent_add_property(occurrence,
                               OccurrenceProperty(icalproperty_new(ICAL_RECURRENCEID_PROPERTY), master, rid));
    icalcomponent_add_component(calendar.get(), occurrence);
  }
  edited = Serialized(calendar.get());
  return true;
}

}  // namespace qel
