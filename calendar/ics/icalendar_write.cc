#include "calendar/ics/icalendar_write.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "calendar/ics/content_lines.h"
#include "calendar/ics/event_lines.h"
#include "calendar/ics/ics_times.h"
#include "calendar/ics/ics_zones.h"
#include "calendar/ics/line_property.h"
#include "calendar/ics/series_file.h"
#include "calendar/schedule.h"
#include "calendar/schedule_dates.h"
#include "common/fnv_hash.h"
#include "common/text_reader.h"
#include "common/typed_lines.h"
#include "platform/terminal/cp437.h"
#include "platform/dos/dos.h"

namespace qel {

namespace {

// The same line gives the same UID in every export.
std::string UidOf(std::string_view line, int copy) {
  char uid[80];
  std::snprintf(uid, sizeof uid, "qel-%016llx-%d@qelcldr", static_cast<unsigned long long>(Fnv1a64(line)), copy);
  return uid;
}

// TEXT for other programs: CP437 as UTF-8, the control codes a line may
// hold (a tab, a NUL) as blanks. X-QEL-LINE keeps them.
std::string TextValue(std::string_view cp437) { return EscapedText(TextToUtf8(OneLine(std::string(cp437)))); }

std::string DateValue(int year, int month, int day) {
  char text[80];
  std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
  return text;
}

// A local time as the zone writes it: in it by TZID, or in UTC.
IcsLine TimeLine(std::string_view name, const LocalZone& zone, int year, int month, int day, int hour, int minute) {
  char text[80];
  if (!zone.tzid.empty()) {
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d00", year, month, day, hour, minute);
    return {std::string(name), ";TZID=" + zone.tzid, text};
  }
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_isdst = -1;
  const time_t when = mktime(&local);
  std::tm utc{};
  gmtime_r(&when, &utc);
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec);
  return {std::string(name), "", text};
}

std::string PositionParam(size_t position) { return ";" + std::string(kPositionParam) + "=" + std::to_string(position); }

class Exporter {
 public:
  explicit Exporter(const ExportSetting& setting)
      : setting_(setting), zone_(std::make_shared<const std::string>(setting.zone.definition)) {}

  // A line no series claimed, at its place among the file's lines.
  ExportedItem Single(const std::string& line, size_t position) {
    ExportedItem item;
    item.uid = UidOf(line, copies_[line]++);
    item.lines = {line};
    IcsWriter writer;
    const std::optional<LineFields> fields = FieldsOfLine(line, setting_.current_year);
    writer.Line("BEGIN", fields ? "VEVENT" : "VTODO");
    writer.Line("UID", EscapedText(item.uid));
    writer.Line("DTSTAMP", setting_.dtstamp);
    if (fields) {
      Event(*fields, writer);
      if (fields->timed && !setting_.zone.tzid.empty()) item.zones = {zone_};
    } else {
      writer.Line("SUMMARY", TextValue(TitleOf(line)));
    }
    writer.Line(kLineProperty, PositionParam(position), LineValue(line));
    writer.Line("END", fields ? "VEVENT" : "VTODO");
    item.components = writer.Take();
    return item;
  }

 private:
  void Event(const LineFields& fields, IcsWriter& writer) const {
    int year = fields.year;
    if (year == 0) {
      // A yearly line starts in the first year a calendar holds (last
      // year); a 29 February in the next leap year.
      year = setting_.current_year - 1;
      while (fields.month == 2 && fields.day == 29 && MonthLength(2, static_cast<int16_t>(year)) != 29) ++year;
    }
    if (!fields.timed) {
      writer.Line("DTSTART", ";VALUE=DATE", DateValue(year, fields.month, fields.day));
    } else {
      const IcsLine start = TimeLine("DTSTART", setting_.zone, year, fields.month, fields.day, fields.hour, fields.minute);
      writer.Line(start.name, start.params, start.value);
      if (fields.ends) {
        // An end before the start is on the next day.
        int16_t end_day = fields.day;
        int16_t end_month = fields.month;
        int16_t end_year = static_cast<int16_t>(year);
        if (fields.end_hour * 60 + fields.end_minute < fields.hour * 60 + fields.minute) {
          StepDayForward(end_day, end_month, end_year);
        }
        const IcsLine end =
            TimeLine("DTEND", setting_.zone, end_year, end_month, end_day, fields.end_hour, fields.end_minute);
        writer.Line(end.name, end.params, end.value);
      }
    }
    if (fields.year == 0) writer.Line("RRULE", "FREQ=YEARLY");
    writer.Line("SUMMARY", TextValue(TitleOf(fields.summary)));
    if (!fields.location.empty()) writer.Line("LOCATION", TextValue(fields.location));
  }

  const ExportSetting& setting_;
  const std::shared_ptr<const std::string> zone_;  // one definition for every timed line
  std::unordered_map<std::string_view, int> copies_;  // a line met again gets a UID of its own
};

// The schedule's lines as the export reads them (those typed as UTF-8 as
// their CP437 form): cut to 78 characters,
// empty ones and the end marker left out (a "<*>" that is not the last line
// is a note).
std::vector<std::string> LinesOf(std::string bytes) {
  std::vector<std::string> lines;
  TextReader reader(WithTypedLinesAsCp437(std::move(bytes), kScheduleLineLength));
  std::string line;
  bool marker_pending = false;
  while (reader.ReadLine(line) == kDosOk) {
    if (line.size() > kScheduleLineLength) line.resize(kScheduleLineLength);
    if (line.empty()) continue;
    if (marker_pending) lines.emplace_back(kScheduleEndMarker);
    marker_pending = line == kScheduleEndMarker;
    if (!marker_pending) lines.push_back(line);
  }
  return lines;
}

// A series as the export sends it, in the form every reader takes (calcurse
// knows neither RDATE nor overrides, nor DURATION for a day): its master
// with its rule, an EXDATE for each occurrence whose lines are all gone,
// for each override and for each RDATE, whose lines go out as events of
// their own; DTEND in place of DURATION.
class SeriesExport {
 public:
  explicit SeriesExport(const SeriesRecord& record) : record_(record), document_(record.components), zones_(document_) {
    for (const IcsComponent& component : document_.components()) {
      if (!component.Is("VEVENT")) continue;
      if (IsMaster(document_, component)) {
        if (master_ == nullptr) master_ = &component;
      } else if (const std::optional<IcsProperty> id = document_.Property(component, "RECURRENCE-ID")) {
        if (const std::optional<icaltimetype> t = TimeOf(*id, Scope())) apart_.insert(OccurrenceId(*t));
      }
    }
    if (master_ == nullptr) return;
    for (const IcsProperty& p : document_.Properties(*master_)) {
      if (!p.Is("RDATE")) continue;
      for (const icaltimetype& t : TimesOf(p, Scope())) apart_.insert(OccurrenceId(t));
    }
    if (const std::optional<IcsProperty> start = document_.Property(*master_, "DTSTART")) start_ = TimeOf(*start, Scope());
  }

  bool usable() const { return master_ != nullptr && start_.has_value(); }

  // A line of this series goes out with its master, not as an event of its own.
  bool Claims(const ImportedLine& line) const { return !apart_.contains(line.occurrence); }

  ExportedItem Item(const std::vector<ImportedLine>& claimed, const std::set<std::string>& gone) {
    ExportedItem item;
    item.uid = record_.uid;
    for (const ImportedLine& line : claimed) item.lines.push_back(line.line);
    std::vector<IcsLine> extra;
    std::set<std::string> excluded = gone;
    excluded.insert(apart_.begin(), apart_.end());
    for (const std::string& occurrence : excluded) extra.push_back(Exception(occurrence));
    if (const std::optional<IcsLine> end = EndForDuration()) extra.push_back(*end);
    for (const ImportedLine& line : claimed) {
      const std::string occurrence =
          line.occurrence.empty() ? "" : ";" + std::string(kOccurrenceParam) + "=" + line.occurrence;
      extra.push_back({std::string(kLineProperty), occurrence + PositionParam(static_cast<size_t>(line.position)),
                       LineValue(line.line)});
    }
    IcsWriter writer;
    writer.Line("BEGIN", "VEVENT");
    std::set<std::string> named;
    for (const IcsProperty& p : document_.Properties(*master_)) {
      if (const std::optional<std::string_view> tzid = p.Param("TZID")) named.emplace(*tzid);
      if (p.Is("RDATE") || (p.Is("DURATION") && EndForDuration())) continue;
      writer.Line(p.name, p.params, p.value);
    }
    for (const IcsLine& line : extra) writer.Line(line.name, line.params, line.value);
    for (const IcsComponent& child : master_->children) writer.Component(document_, child);
    writer.Line("END", "VEVENT");
    item.components = writer.Take();
    for (const std::string& tzid : named) {
      const std::string_view defined = zones_.Definition(tzid, nullptr);
      if (!defined.empty()) {
        const IcsDocument zone(defined);
        IcsWriter zone_writer;
        for (const IcsComponent& component : zone.components()) zone_writer.Component(zone, component);
        item.zones.push_back(std::make_shared<const std::string>(zone_writer.Take()));
      } else if (std::string definition = ZoneDefinition(tzid); !definition.empty()) {
        // A zone the file named without defining it, from the system's data.
        item.zones.push_back(std::make_shared<const std::string>(std::move(definition)));
      }
    }
    return item;
  }

 private:
  ZoneScope Scope() { return ZoneScope{zones_, nullptr}; }

  // An occurrence as the master's DTSTART writes its times.
  IcsLine Exception(const std::string& occurrence) {
    if (occurrence.size() == 8) return {"EXDATE", ";VALUE=DATE", occurrence};
    const std::optional<IcsProperty> start = document_.Property(*master_, "DTSTART");
    const std::optional<std::string_view> tzid = start ? start->Param("TZID") : std::nullopt;
    if (!occurrence.ends_with('Z') || !tzid || start_->zone == nullptr) return {"EXDATE", "", occurrence};
    icaltimetype t = icaltime_from_string(occurrence.c_str());
    icaltimezone_convert_time(&t, icaltimezone_get_utc_timezone(), const_cast<icaltimezone*>(start_->zone));
    char text[80];
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return {"EXDATE", ";TZID=" + std::string(*tzid), text};
  }

  // DTEND for a DURATION, in the form of DTSTART.
  std::optional<IcsLine> EndForDuration() {
    const std::optional<IcsProperty> duration = document_.Property(*master_, "DURATION");
    const std::optional<IcsProperty> start = document_.Property(*master_, "DTSTART");
    if (!duration || !start || document_.Property(*master_, "DTEND")) return std::nullopt;
    const icaldurationtype length = icaldurationtype_from_string(std::string(duration->value).c_str());
    if (icaldurationtype_is_bad_duration(length)) return std::nullopt;
    const icaltimetype end = icaltime_add(*start_, length);
    char text[80];
    if (end.is_date) {
      std::snprintf(text, sizeof text, "%04d%02d%02d", end.year, end.month, end.day);
    } else {
      std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d%s", end.year, end.month, end.day, end.hour,
                    end.minute, end.second, end.zone == icaltimezone_get_utc_timezone() ? "Z" : "");
    }
    return IcsLine{"DTEND", std::string(start->params), text};
  }

  const SeriesRecord& record_;
  const IcsDocument document_;
  IcsZones zones_;
  const IcsComponent* master_ = nullptr;
  std::optional<icaltimetype> start_;
  std::set<std::string> apart_;  // occurrences of overrides and RDATEs
};

std::string ZoneTzid(std::string_view definition) {
  const IcsDocument document(definition);
  if (document.components().empty()) return {};
  const std::optional<IcsProperty> tzid = document.Property(document.components()[0], "TZID");
  return tzid ? std::string(tzid->value) : std::string();
}

}  // namespace

std::vector<ExportedItem> ItemsOfSchedule(std::string schedule_bytes, std::string_view series_bytes,
                                          const ExportSetting& setting) {
  const std::vector<std::string> lines = LinesOf(std::move(schedule_bytes));
  const std::vector<SeriesRecord> records = ReadSeriesFile(series_bytes);
  // Where each line is in the file: the first copy of a line not claimed
  // yet, and after each copy the next one.
  constexpr size_t kNone = SIZE_MAX;
  std::unordered_map<std::string_view, size_t> unclaimed;
  std::vector<size_t> next_copy(records.empty() ? 0 : lines.size(), kNone);
  for (size_t i = next_copy.size(); i-- > 0;) {
    const auto [first, added] = unclaimed.try_emplace(lines[i], i);
    if (!added) {
      next_copy[i] = first->second;
      first->second = i;
    }
  }
  std::vector<bool> claimed_at(lines.size(), false);
  std::vector<ExportedItem> items;
  for (const SeriesRecord& record : records) {
    SeriesExport series(record);
    if (!series.usable()) continue;
    std::vector<ImportedLine> claimed;
    std::map<std::string, bool> present;  // occurrence: a line of it is still there
    for (const ImportedLine& line : record.lines) {
      if (!series.Claims(line)) continue;
      bool& any = present[line.occurrence];
      const auto copy = unclaimed.find(line.line);
      if (copy == unclaimed.end() || copy->second == kNone) continue;
      ImportedLine at = line;
      at.position = static_cast<int32_t>(copy->second);
      copy->second = next_copy[copy->second];
      claimed_at[static_cast<size_t>(at.position)] = true;
      claimed.push_back(std::move(at));
      any = true;
    }
    if (claimed.empty()) continue;
    std::set<std::string> gone;
    for (const auto& [occurrence, any] : present) {
      if (!any && !occurrence.empty()) gone.insert(occurrence);
    }
    items.push_back(series.Item(claimed, gone));
  }
  Exporter exporter(setting);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!claimed_at[i]) items.push_back(exporter.Single(lines[i], i));
  }
  return items;
}

std::string IcalendarOfItems(const std::vector<ExportedItem>& items) {
  IcsWriter writer;
  writer.Line("BEGIN", "VCALENDAR");
  writer.Line("VERSION", "2.0");
  writer.Line("PRODID", kProductId);
  std::set<const std::string*> seen;
  std::set<std::string> zones;
  for (const ExportedItem& item : items) {
    for (const std::shared_ptr<const std::string>& zone : item.zones) {
      if (seen.insert(zone.get()).second && zones.insert(ZoneTzid(*zone)).second) writer.Raw(*zone);
    }
  }
  for (const ExportedItem& item : items) writer.Raw(item.components);
  writer.Line("END", "VCALENDAR");
  return writer.Take();
}

}  // namespace qel
