#include "calendar/ics/icalendar_read.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <unordered_map>

#include "calendar/ics/content_lines.h"
#include "calendar/ics/event_lines.h"
#include "calendar/ics/ics_rule.h"
#include "calendar/ics/ics_times.h"
#include "calendar/ics/ics_zones.h"
#include "calendar/ics/line_property.h"
#include "calendar/ics/rule_words.h"
#include "calendar/schedule.h"
#include "calendar/schedule_dates.h"

namespace qel {

namespace {

constexpr size_t kTextColumn = 10;
// The dates a line can hold, for a single event's first day or a yearly
// line (the window is for what repeats).
constexpr ImportWindow kEveryYear = {1901, 2099};
// Longer is no event of the calendar's years (and keeps libical's
// arithmetic in an int).
constexpr int64_t kLongestEvent = 60LL * 366 * 86400;

// A VEVENT or VTODO and the VCALENDAR it is in (nullptr outside any).
struct Found {
  const IcsComponent* component;
  const IcsComponent* calendar;
};

// An event with the occurrences that override some of its own.
struct Group {
  Found master;
  std::vector<Found> overrides;
};

// A day's line with the occurrence it stands for; an override exported by
// us (or the sync) may carry its line.
struct DayLine {
  LineFields fields;
  std::string occurrence;
  std::optional<ImportedLine> kept;
};

// A line of ours and the event it was exported as say the same, as far
// as the event can: its title as other programs got it.
bool SameEvent(LineFields ours, LineFields event) {
  ours.summary = TitleOf(std::move(ours.summary));
  event.summary = TitleOf(std::move(event.summary));
  ours.location = OneLine(std::move(ours.location));
  return ours == event;
}

class Reader {
 public:
  Reader(const IcsDocument& document, IcsZones& zones, int16_t current_year, IcalendarReading& out)
      : document_(document), zones_(zones), current_year_(current_year), window_(ImportWindowOf(current_year)),
        out_(out) {}

  // Every VEVENT and VTODO of the file, each override with its event.
  // False when the file holds no calendar data at all.
  bool Gather() {
    bool calendar_data = false;
    std::vector<Found> found;
    const auto take = [&](const IcsComponent& component, const IcsComponent* calendar) {
      if (component.Is("VEVENT") || component.Is("VTODO")) {
        found.push_back({&component, calendar});
        calendar_data = true;
      } else if (!component.Is("VTIMEZONE")) {
        ++out_.counts.not_understood[std::string(component.name)];
      }
    };
    for (const IcsComponent& top : document_.components()) {
      if (!top.Is("VCALENDAR")) {
        take(top, nullptr);
        continue;
      }
      calendar_data = true;
      for (const IcsComponent& inner : top.children) take(inner, &top);
    }
    std::unordered_map<std::string_view, size_t> master_of;
    master_of.reserve(found.size());
    groups_.reserve(found.size());
    std::vector<Found> overrides;
    for (const Found& f : found) {
      ++out_.counts.events;
      if (f.component->Is("VEVENT") && document_.Property(*f.component, "RECURRENCE-ID")) {
        overrides.push_back(f);
        continue;
      }
      const std::string_view uid = UidValue(f);
      if (!uid.empty()) master_of.emplace(uid, groups_.size());
      groups_.push_back({f, {}});
    }
    for (const Found& f : overrides) {
      const auto master = master_of.find(UidValue(f));
      if (master != master_of.end()) {
        groups_[master->second].overrides.push_back(f);
      } else {
        groups_.push_back({f, {}});
      }
    }
    if (document_.lines_not_understood() > 0) out_.counts.not_understood["lines"] += document_.lines_not_understood();
    return calendar_data;
  }

  void ReadAll() {
    for (const Group& group : groups_) {
      ImportedItem item;
      item.uid = Uid(group.master);
      if (group.master.component->Is("VTODO")) {
        ReadToDo(group.master, item);
      } else {
        ReadEvent(group, item);
      }
      if (!item.lines.empty()) out_.items.push_back(std::move(item));
    }
  }

 private:
  // The UID as written, to find an override's event by.
  std::string_view UidValue(const Found& f) const {
    const std::optional<IcsProperty> uid = document_.Property(*f.component, "UID");
    return uid ? uid->value : std::string_view();
  }

  std::string Uid(const Found& f) const {
    const std::optional<IcsProperty> uid = document_.Property(*f.component, "UID");
    return uid ? UnescapedText(uid->value) : std::string();
  }

  // A TEXT property as one line of CP437.
  std::string Text(const IcsComponent& component, std::string_view name) {
    const std::optional<IcsProperty> property = document_.Property(component, name);
    if (!property) return {};
    return OneLine(TextFromUtf8(UnescapedText(property->value), &out_.counts.characters));
  }

  // Our own lines on the component (X-QEL-LINE), with the occurrence and
  // the place each had.
  std::vector<ImportedLine> OurLines(const IcsComponent& component) const {
    std::vector<ImportedLine> lines;
    for (const IcsProperty& p : document_.Properties(component)) {
      if (!p.Is(kLineProperty)) continue;
      ImportedLine line{LineOfValue(p.value), std::string(p.Param(kOccurrenceParam).value_or("")), true, -1};
      // A line of the file holds no line break and no Ctrl-Z, which would
      // end the file at the next load: such a value is no line of ours.
      if (line.line.find_first_of("\r\n\x1A") != std::string::npos) continue;
      if (line.line.size() > kScheduleLineLength) line.line.resize(kScheduleLineLength);
      int32_t position = -1;
      const std::string_view at = p.Param(kPositionParam).value_or("");
      if (std::from_chars(at.data(), at.data() + at.size(), position).ec == std::errc() && position >= 0) {
        line.position = position;
      }
      lines.push_back(std::move(line));
    }
    return lines;
  }

  // The line a single event or to-do was exported from, when there is one.
  std::optional<ImportedLine> KeptLine(const IcsComponent& component) const {
    std::vector<ImportedLine> lines = OurLines(component);
    if (lines.size() != 1 || !lines[0].occurrence.empty()) return std::nullopt;
    return lines[0];
  }

  // The lines a series gives that are the ones our export listed get their
  // places back.
  void GivePositions(const IcsComponent& master, ImportedItem& item) const {
    std::multimap<std::pair<std::string, std::string>, int32_t> listed;
    for (const ImportedLine& line : OurLines(master)) listed.emplace(std::make_pair(line.line, line.occurrence), line.position);
    for (ImportedLine& line : item.lines) {
      const auto found = listed.find(std::make_pair(line.line, line.occurrence));
      if (found == listed.end()) continue;
      line.position = found->second;
      listed.erase(found);
    }
  }

  bool Cancelled(const IcsComponent& component) const {
    const std::optional<IcsProperty> status = document_.Property(component, "STATUS");
    return status && SameIcsName(status->value, "CANCELLED");
  }

  std::optional<icaltimetype> Time(const Found& f, std::string_view name) const {
    const std::optional<IcsProperty> property = document_.Property(*f.component, name);
    if (!property) return std::nullopt;
    return TimeOf(*property, ZoneScope{zones_, f.calendar});
  }

  // DTEND, or DTSTART and DURATION.
  std::optional<icaltimetype> End(const Found& f, const icaltimetype& start) const {
    if (std::optional<icaltimetype> end = Time(f, "DTEND")) return end;
    const std::optional<IcsProperty> duration = document_.Property(*f.component, "DURATION");
    if (!duration) return std::nullopt;
    const icaldurationtype length = icaldurationtype_from_string(std::string(duration->value).c_str());
    if (icaldurationtype_is_bad_duration(length) || icaldurationtype_is_null_duration(length)) return std::nullopt;
    return icaltime_add(start, length);
  }

  void ReadToDo(const Found& f, ImportedItem& item) {
    if (Cancelled(*f.component)) {
      ++out_.counts.cancelled;
      return;
    }
    std::string line = Text(*f.component, "SUMMARY");
    if (line.size() > kScheduleLineLength) line.resize(kScheduleLineLength);
    const std::optional<ImportedLine> kept = KeptLine(*f.component);
    if (kept && TitleOf(kept->line) == TitleOf(line)) {
      item.lines.push_back(*kept);
    } else if (!line.empty()) {
      item.lines.push_back({line, "", true});
    }
  }

  // An event with no start the calendar can hold: its summary kept as a note.
  void ReadUndated(const Found& f, ImportedItem& item) {
    ++out_.counts.undated;
    std::string line = Text(*f.component, "SUMMARY");
    if (line.size() > kScheduleLineLength) line.resize(kScheduleLineLength);
    if (!line.empty()) item.lines.push_back({line, "", false});
  }

  // What every occurrence of an event shares, read once: its summary and
  // place (their characters counted once), and how long it lasts.
  struct Facts {
    std::string summary;
    std::string location;
    std::optional<int64_t> seconds;
  };
  const Facts& FactsOf(const Found& f, const icaltimetype& start) {
    const auto known = facts_.find(f.component);
    if (known != facts_.end()) return known->second;
    Facts facts{Text(*f.component, "SUMMARY"), Text(*f.component, "LOCATION"), std::nullopt};
    if (const std::optional<icaltimetype> end = End(f, start)) facts.seconds = InstantOf(*end) - InstantOf(start);
    return facts_.emplace(f.component, std::move(facts)).first->second;
  }

  // The days of the occurrence at `at` of an event starting at `start`,
  // each lasting as long as the first.
  std::vector<LineFields> Days(const Found& f, const icaltimetype& start, const icaltimetype& at, bool first_day_outside) {
    const std::optional<LocalMoment> local_start = LocalOf(at);
    if (!local_start) return {};
    const Facts& facts = FactsOf(f, start);
    std::optional<LocalMoment> local_end;
    if (facts.seconds) {
      icaltimetype end = at;
      if (at.is_date) {
        icaltime_adjust(&end, static_cast<int>(*facts.seconds / 86400), 0, 0, 0);
      } else {
        icaltime_adjust(&end, 0, 0, 0, static_cast<int>(std::clamp<int64_t>(*facts.seconds, 0, kLongestEvent)));
      }
      local_end = LocalOf(end);
    }
    return DaysOfOccurrence(*local_start, local_end, facts.summary, facts.location,
                            first_day_outside ? kEveryYear : window_, first_day_outside);
  }

  void ReadEvent(const Group& group, ImportedItem& item) {
    const Found& master = group.master;
    if (Cancelled(*master.component)) {
      out_.counts.cancelled += 1 + static_cast<int32_t>(group.overrides.size());
      return;
    }
    const std::optional<icaltimetype> start = Time(master, "DTSTART");
    const bool repeats = document_.Property(*master.component, "RRULE") || document_.Property(*master.component, "RDATE");
    // A repeating event may have begun long before the years a line can
    // hold (Outlook starts its holidays in 1601): its dates count.
    if (!start || (!repeats && !LocalOf(*start))) {
      ReadUndated(master, item);
      return;
    }
    if (!repeats) {
      ReadSingle(master, *start, item);
    } else if (group.overrides.empty() && PlainlyYearly(document_, *master.component, *start) &&
               Days(master, *start, ThisYears(*start), true).size() == 1) {
      ReadYearly(master, *start, item);
    } else {
      ReadSeries(group, *start, item);
    }
  }

  // The occurrence of a yearly start in the current year (a 29 February
  // in the next leap year).
  icaltimetype ThisYears(icaltimetype start) const {
    start.year = current_year_;
    while (start.day > icaltime_days_in_month(start.month, start.year)) ++start.year;
    return start;
  }

  // An event's first day as the line of a day shows it, for a yearly line
  // and a rule's note: of its start, or of its day this year when the start
  // is in a year the calendar's dates do not reach.
  LineFields FirstDay(const Found& f, const icaltimetype& start) {
    std::vector<LineFields> days = Days(f, start, start, true);
    if (days.empty()) days = Days(f, start, ThisYears(start), true);
    if (days.empty()) {
      const Facts& facts = FactsOf(f, start);
      days.push_back({});
      days[0].summary = facts.summary;
      days[0].location = facts.location;
    }
    return days[0];
  }

  void ReadSingle(const Found& f, const icaltimetype& start, ImportedItem& item) {
    std::vector<LineFields> days = Days(f, start, start, false);
    // Outside the window: its first day, which the file keeps for the years
    // a calendar holds it.
    if (days.empty()) days = {Days(f, start, start, true)[0]};
    const std::optional<ImportedLine> kept = KeptLine(*f.component);
    if (days.size() == 1 && kept) {
      const std::optional<LineFields> kept_fields = FieldsOfLine(kept->line, current_year_);
      if (kept_fields && SameEvent(*kept_fields, days[0])) {
        item.lines.push_back(*kept);
        return;
      }
    }
    item.series = days.size() > 1;
    const std::string occurrence = item.series ? OccurrenceId(start) : "";
    for (const LineFields& day : days) item.lines.push_back({LineOfFields(day), occurrence, true});
    if (item.series) {
      item.components = Components({f});
      GivePositions(*f.component, item);
    }
  }

  void ReadYearly(const Found& f, const icaltimetype& start, ImportedItem& item) {
    LineFields yearly = Days(f, start, ThisYears(start), true)[0];
    yearly.year = 0;
    const std::optional<ImportedLine> kept = KeptLine(*f.component);
    if (kept) {
      const std::optional<LineFields> kept_fields = FieldsOfLine(kept->line, current_year_);
      if (kept_fields && SameEvent(*kept_fields, yearly)) {
        item.lines.push_back(*kept);
        return;
      }
    }
    item.lines.push_back({LineOfFields(yearly), "", true});
  }

  void ReadSeries(const Group& group, const icaltimetype& start, ImportedItem& item) {
    const Found& master = group.master;
    item.series = true;
    std::vector<Found> all = {master};
    all.insert(all.end(), group.overrides.begin(), group.overrides.end());
    item.components = Components(all);
    const Occurrences occurrences =
        OccurrencesOf(document_, *master.component, start, ZoneScope{zones_, master.calendar}, window_);
    std::vector<DayLine> days;
    // Overrides by the occurrence they replace; a cancelled one only takes it out.
    std::unordered_map<std::string, const Found*> replaced;
    for (const Found& f : group.overrides) {
      const std::optional<icaltimetype> id = Time(f, "RECURRENCE-ID");
      if (id) replaced.emplace(OccurrenceId(*id), &f);
    }
    if (occurrences.expansion == Expansion::kDates) {
      for (const icaltimetype& at : occurrences.starts) {
        const std::string id = OccurrenceId(at);
        if (replaced.contains(id)) continue;
        for (LineFields& day : Days(master, start, at, false)) days.push_back({std::move(day), id, std::nullopt});
      }
      for (const auto& [id, f] : replaced) {
        if (Cancelled(*f->component)) continue;
        const std::optional<icaltimetype> override_start = Time(*f, "DTSTART");
        if (!override_start) continue;
        std::vector<LineFields> moved = Days(*f, *override_start, *override_start, false);
        std::optional<ImportedLine> kept = KeptLine(*f->component);
        if (kept && moved.size() == 1) {
          const std::optional<LineFields> kept_fields = FieldsOfLine(kept->line, current_year_);
          if (!kept_fields || !SameEvent(*kept_fields, moved[0])) kept.reset();
        } else {
          kept.reset();
        }
        if (kept) kept->occurrence = id;
        for (LineFields& day : moved) days.push_back({std::move(day), id, kept});
      }
    }
    KeepFiveADay(days);
    for (const DayLine& day : days) {
      item.lines.push_back(day.kept ? *day.kept : ImportedLine{LineOfFields(day.fields), day.occurrence, true, -1});
    }
    if (occurrences.expansion == Expansion::kOtherCalendar) ++out_.counts.other_calendar;
    if (occurrences.expansion == Expansion::kTooOften) ++out_.counts.too_often;
    if (occurrences.cut) {
      ++out_.counts.cut;
    } else if (occurrences.goes_on) {
      ++out_.counts.going_on;
    }
    if (occurrences.expansion != Expansion::kDates || occurrences.goes_on) {
      item.lines.push_back({RuleNote(master, start), "", true});
    }
    GivePositions(*master.component, item);
  }

  // The rest of the rule in words, after the dates the import made: "Every
  // 2 weeks on TUE from 05JAN27: 17:00 Choir".
  std::string RuleNote(const Found& master, const icaltimetype& start) {
    const std::optional<LocalMoment> local = LocalOf(start);
    const std::string first_date =
        local ? FormatDate(local->day, local->month, local->year, kDatePrefix)
              : FormatDate(static_cast<int16_t>(start.day), static_cast<int16_t>(start.month),
                           static_cast<int16_t>(start.year), kDatePrefix);
    std::string note = "On more dates from " + first_date;
    if (const std::optional<IcsProperty> rrule = document_.Property(*master.component, "RRULE")) {
      const IcsRule rule(rrule->value);
      note = RuleInWords(rule.get()) + " from " + first_date + RuleEndInWords(rule.get());
    }
    LineFields first = FirstDay(master, start);
    first.year = 2000;
    first.month = first.day = 1;
    const std::string text = LineOfFields(first);
    note += ": " + (text.size() >= kTextColumn ? text.substr(kTextColumn - 1) : "");
    if (note.size() > kScheduleLineLength) note.resize(kScheduleLineLength);
    while (!note.empty() && note.back() == ' ') note.pop_back();
    return note;
  }

  // The store holds five lines a day: more of one event on a day are left out.
  void KeepFiveADay(std::vector<DayLine>& days) {
    std::stable_sort(days.begin(), days.end(), [](const DayLine& a, const DayLine& b) {
      const auto key = [](const LineFields& f) { return std::make_tuple(f.year, f.month, f.day, f.hour, f.minute); };
      return key(a.fields) < key(b.fields);
    });
    std::vector<DayLine> kept;
    kept.reserve(days.size());
    int on_day = 0;
    for (size_t i = 0; i < days.size(); ++i) {
      const LineFields& f = days[i].fields;
      const bool same_day =
          i > 0 && f.year == days[i - 1].fields.year && f.month == days[i - 1].fields.month && f.day == days[i - 1].fields.day;
      on_day = same_day ? on_day + 1 : 1;
      if (on_day > kSlotsPerDay) {
        ++out_.counts.over_five;
        continue;
      }
      kept.push_back(std::move(days[i]));
    }
    days = std::move(kept);
  }

  // The VTIMEZONEs the events name, then the events, as read.
  std::string Components(const std::vector<Found>& events) const {
    std::string text;
    std::vector<std::string_view> zones;
    for (const Found& f : events) {
      for (const IcsProperty& property : document_.Properties(*f.component)) {
        const std::optional<std::string_view> tzid = property.Param("TZID");
        if (!tzid) continue;
        const std::string_view zone = zones_.Definition(*tzid, f.calendar);
        if (!zone.empty() && std::find(zones.begin(), zones.end(), zone) == zones.end()) zones.push_back(zone);
      }
    }
    for (const std::string_view zone : zones) text += zone;
    for (const Found& f : events) text += WithoutOurLines(f.component->text);
    return text;
  }

  const IcsDocument& document_;
  IcsZones& zones_;
  const int16_t current_year_;
  const ImportWindow window_;
  IcalendarReading& out_;
  std::vector<Group> groups_;
  std::unordered_map<const IcsComponent*, Facts> facts_;
};

}  // namespace

ImportWindow ImportWindowOf(int16_t current_year) {
  return {static_cast<int16_t>(current_year - 1), static_cast<int16_t>(current_year + 2)};
}

IcalendarReading ReadIcalendar(std::string_view ics, int16_t current_year) {
  IcalendarReading reading;
  reading.window = ImportWindowOf(current_year);
  const IcsDocument document(ics);
  IcsZones zones(document);
  if (!zones.refusal().empty()) {
    reading.refusal = zones.refusal();
    return reading;
  }
  Reader reader(document, zones, current_year, reading);
  if (!reader.Gather()) {
    reading.refusal = "holds no iCalendar data";
    return reading;
  }
  reader.ReadAll();
  reading.counts.unknown_zones = zones.unknown();
  return reading;
}

}  // namespace qel
